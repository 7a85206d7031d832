#pragma once

// SOAP 1.1 messages: the request the program builds (a method element in the
// service's namespace with unqualified arguments) and the reply it reads (the
// response element with its members, or a fault).

#include <QByteArray>
#include <QList>
#include <QString>

// A qualified element name: local name and namespace URI (empty for an
// unqualified element).
class QtSoapQName
{
public:
    QtSoapQName(const QString& name = QString(), const QString& uri = QString()) : m_name(name), m_uri(uri) {}

    QString name() const { return m_name; }
    QString uri() const { return m_uri; }

private:
    QString m_name;
    QString m_uri;
};

// One element of a message: a simple value (text with its XML schema type) or
// a struct of further elements. Values are copied whole.
class QtSoapType
{
public:
    enum Type { Invalid, String, Int, Boolean, Double, Struct };

    QtSoapType() = default;
    virtual ~QtSoapType() = default;

    static QtSoapType text(const QtSoapQName& name, const QString& value);
    static QtSoapType integer(const QtSoapQName& name, int value);
    static QtSoapType boolean(const QtSoapQName& name, bool value);
    // Written in format 'g' with 6 significant digits.
    static QtSoapType real(const QtSoapQName& name, double value);

    bool isValid() const { return m_type != Invalid; }
    Type type() const { return m_type; }
    QtSoapQName name() const { return m_name; }
    // The element's own text; empty for a struct.
    QString toString() const { return m_text; }
    int toInt() const { return m_text.toInt(); }
    bool toBool() const { return m_text == QLatin1String("true") || m_text == QLatin1String("1"); }

    int count() const { return m_members.size(); }
    const QtSoapType& at(int index) const;
    // The first member of that local name; an invalid value when there is none.
    const QtSoapType& operator[](const QString& name) const;

    // The XML schema type written in "xsi:type"; empty for a struct.
    QString schemaType() const;

protected:
    QtSoapType(const QtSoapQName& name, Type type, const QString& text);

    QtSoapQName m_name;
    Type m_type = Invalid;
    QString m_text;
    QList<QtSoapType> m_members;

    friend class SoapEnvelopeReader;
    friend class QtSoapMessage;
};

// An element that holds further elements, in the order of insertion.
class QtSoapStruct : public QtSoapType
{
public:
    explicit QtSoapStruct(const QtSoapQName& name) : QtSoapType(name, Struct, QString()) {}

    void insert(const QtSoapType& member) { m_members.append(member); }
};

class QtSoapMessage
{
public:
    static const char kEnvelopeNamespace[];

    // The request: the method element and its arguments, in order.
    void setMethod(const QtSoapQName& method);
    void addMethodArgument(const QtSoapType& argument);
    // A text argument.
    void addMethodArgument(const QString& name, const QString& uri, const QString& value);
    QByteArray toXmlUtf8() const;

    // The reply: reads an envelope; false when the bytes hold none.
    bool setContent(const QByteArray& xml);
    // Makes this message a fault of the transport (no envelope was read).
    void setTransportFault(const QString& faultString);

    bool isFault() const { return m_isFault; }
    QString faultCode() const { return m_faultCode; }
    QString faultString() const { return m_faultString; }
    // The method element of a request, or the response element of a reply.
    const QtSoapType& method() const { return m_method; }
    // The first member of the response element.
    const QtSoapType& returnValue() const;

private:
    QtSoapType m_method;
    bool m_isFault = false;
    QString m_faultCode;
    QString m_faultString;
};
