/*
 * Builds the compact JSON text of the analytics events from a small value model. QJsonValue holds
 * a text, an integer or a shared copy of a nested object, and QJsonObject keeps its members in a
 * QMap, so keys always come out sorted and a repeated key keeps only its last value. QJsonDocument
 * borrows an object pointer and serializes it to UTF-8. objectText walks the members in key order,
 * recursing into nested objects, and quoted escapes every key and text.
 */
#include "mixpanelStatisticSender/mixpanelJson.h"

namespace MixpanelJson {

namespace {

QString quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar character : text) {
        if (character == '"')
            result += QStringLiteral("\\\"");
        else if (character == '\\')
            result += QStringLiteral("\\\\");
        else if (character.unicode() < 0x20)
            result += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QChar('0'));
        else
            result += character;
    }
    return result + '"';
}

QString objectText(const QJsonObject& object)
{
    QStringList members;
    for (const QString& key : object.keys()) {
        const QJsonValue value = object.value(key);
        QString text;
        switch (value.type()) {
        case QJsonValue::Text: text = quoted(value.text()); break;
        // Integers are written as quoted text, so 42 appears as "42".
        case QJsonValue::Integer: text = quoted(QString::number(value.integer())); break;
        // object() cannot be null here, because only the object constructor sets the Object type.
        case QJsonValue::Object: text = objectText(*value.object()); break;
        }
        members << quoted(key) + ':' + text;
    }
    return '{' + members.join(',') + '}';
}

} // namespace

QJsonValue::QJsonValue(const QString& text) : m_text(text), m_type(Text) {}
QJsonValue::QJsonValue(const char* text) : m_text(QString::fromUtf8(text)), m_type(Text) {}
QJsonValue::QJsonValue(qint64 integer) : m_integer(integer), m_type(Integer) {}
QJsonValue::QJsonValue(int integer) : m_integer(integer), m_type(Integer) {}
// The nested object is copied, so later changes to the caller's object do not appear in this
// value.
QJsonValue::QJsonValue(const QJsonObject& object)
    : m_object(QSharedPointer<const QJsonObject>::create(object)), m_type(Object)
{
}
QJsonValue::~QJsonValue() = default;

QJsonObject::~QJsonObject() = default;

void QJsonObject::insert(const QString& key, const QJsonValue& value)
{
    m_members.insert(key, value);
}

QJsonValue QJsonObject::value(const QString& key) const
{
    return m_members.value(key);
}

QJsonDocument::~QJsonDocument() = default;

QByteArray QJsonDocument::toJson() const
{
    // The document does not own the object, so the caller must keep it alive until toJson returns.
    return m_object ? objectText(*m_object).toUtf8() : QByteArray();
}

} // namespace MixpanelJson
