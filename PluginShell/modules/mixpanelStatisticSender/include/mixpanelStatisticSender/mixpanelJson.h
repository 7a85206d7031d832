#pragma once

// The small JSON writer of the analytics events. Its output is byte for byte
// what the analytics service has always received: one compact line, members
// sorted by key (UTF-16 order), integers written as quoted decimal text, and
// only quotation marks, backslashes and control characters escaped.

#include <QByteArray>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace MixpanelJson {

class QJsonObject;

// A text, an integer or a nested object (kept as a copy of it).
class QJsonValue
{
public:
    enum Type { Text = 0, Integer = 1, Object = 2 };

    QJsonValue() = default;
    QJsonValue(const QString& text);
    QJsonValue(const char* text);
    QJsonValue(qint64 integer);
    QJsonValue(int integer);
    QJsonValue(const QJsonObject& object);
    virtual ~QJsonValue();

    Type type() const { return m_type; }
    QString text() const { return m_text; }
    qint64 integer() const { return m_integer; }
    // Null unless the value is an object.
    const QJsonObject* object() const { return m_object.data(); }

private:
    QString m_text;
    qint64 m_integer = 0;
    QSharedPointer<const QJsonObject> m_object;
    Type m_type = Text;
};

class QJsonObject
{
public:
    virtual ~QJsonObject();

    // Replaces a value under the same key.
    void insert(const QString& key, const QJsonValue& value);
    // A default (empty text) value for a missing key.
    QJsonValue value(const QString& key) const;
    QStringList keys() const { return m_members.keys(); }

private:
    QMap<QString, QJsonValue> m_members;
};

class QJsonDocument
{
public:
    explicit QJsonDocument(const QJsonObject* object = nullptr) : m_object(object) {}
    virtual ~QJsonDocument();

    // UTF-8 text; empty without an object.
    QByteArray toJson() const;

private:
    const QJsonObject* m_object;
};

} // namespace MixpanelJson
