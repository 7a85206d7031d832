/*
 * Writes a request message as SOAP 1.1 XML with QXmlStreamWriter, and reads a reply with
 * QDomDocument into a tree of QtSoapType values. A request is built by setMethod and then
 * addMethodArgument; toXmlUtf8 writes Envelope, Body and the method element, giving each simple
 * value an xsi:type. setContent resets the message, checks for Envelope and Body in the envelope
 * namespace, and then reads either a Fault's code and text or the first Body element, recursively
 * through SoapEnvelopeReader. Lookups that miss return one shared static invalid value.
 */
#include "soap/soapMessage.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace {

const char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
const char kSchemaNamespace[] = "http://www.w3.org/2001/XMLSchema";

const QtSoapType& invalidValue()
{
    // A miss returns this one static value by reference, so at and operator[] never hand back a
    // reference to a temporary.
    static const QtSoapType invalid;
    return invalid;
}

void writeElement(QXmlStreamWriter& xml, const QtSoapType& value)
{
    // An element with an empty URI is written with no namespace, which keeps arguments
    // unqualified. Otherwise the writer uses the prefix declared for that URI.
    if (value.name().uri().isEmpty())
        xml.writeStartElement(value.name().name());
    else
        xml.writeStartElement(value.name().uri(), value.name().name());
    if (value.type() == QtSoapType::Struct) {
        for (int index = 0; index < value.count(); ++index)
            writeElement(xml, value.at(index));
    } else {
        // Only simple values get xsi:type; an integer 5 is written as <count
        // xsi:type="xsd:int">5</count>. A struct writes only its members.
        xml.writeAttribute(kSchemaInstanceNamespace, QStringLiteral("type"), value.schemaType());
        xml.writeCharacters(value.toString());
    }
    xml.writeEndElement();
}

QDomElement firstChildElement(const QDomElement& parent, const QString& localName, const QString& uri)
{
    // Local name and namespace URI must both match, so a Body in some other namespace is not
    // taken.
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.localName() == localName && child.namespaceURI() == uri)
            return child;
    }
    return QDomElement();
}

// Fault members are unqualified in SOAP 1.1, but some services qualify them.
QString memberText(const QDomElement& parent, const QString& localName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.localName() == localName)
            return child.text();
    }
    return QString();
}

} // namespace

// Builds the value tree of a reply element: members for an element with child
// elements, the text otherwise.
class SoapEnvelopeReader
{
public:
    static QtSoapType read(const QDomElement& element)
    {
        const QtSoapQName name(element.localName(), element.namespaceURI());
        // An element with no child elements becomes a String holding its text, whatever type was
        // sent; toInt and toBool parse that text later.
        if (element.firstChildElement().isNull())
            return QtSoapType::text(name, element.text());
        QtSoapStruct value(name);
        // Members keep document order, so member 0, which returnValue gives, is the first child
        // element.
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            value.insert(read(child));
        return value;
    }
};

QtSoapType::QtSoapType(const QtSoapQName& name, Type type, const QString& text)
    : m_name(name), m_type(type), m_text(text)
{
}

QtSoapType QtSoapType::text(const QtSoapQName& name, const QString& value)
{
    return QtSoapType(name, String, value);
}

QtSoapType QtSoapType::integer(const QtSoapQName& name, int value)
{
    return QtSoapType(name, Int, QString::number(value));
}

QtSoapType QtSoapType::boolean(const QtSoapQName& name, bool value)
{
    return QtSoapType(name, Boolean, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QtSoapType QtSoapType::real(const QtSoapQName& name, double value)
{
    // Six significant digits: 0.1234567 is written as 0.123457, and 1234567.0 as 1.23457e+06.
    return QtSoapType(name, Double, QString::number(value, 'g', 6));
}

const QtSoapType& QtSoapType::at(int index) const
{
    // An index out of range, negative ones included, gives the shared invalid value.
    return index >= 0 && index < m_members.size() ? m_members.at(index) : invalidValue();
}

const QtSoapType& QtSoapType::operator[](const QString& name) const
{
    for (const QtSoapType& member : m_members) {
        // Only the local name is compared, not the namespace; when names repeat, the first match
        // wins.
        if (member.m_name.name() == name)
            return member;
    }
    return invalidValue();
}

QString QtSoapType::schemaType() const
{
    switch (m_type) {
    case String: return QStringLiteral("xsd:string");
    case Int: return QStringLiteral("xsd:int");
    case Boolean: return QStringLiteral("xsd:boolean");
    case Double: return QStringLiteral("xsd:double");
    default: return QString();
    }
}

const char QtSoapMessage::kEnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

void QtSoapMessage::setMethod(const QtSoapQName& method)
{
    // Assigning a new struct also drops any arguments added for an earlier method.
    m_method = QtSoapStruct(method);
}

void QtSoapMessage::addMethodArgument(const QtSoapType& argument)
{
    // Arguments go straight into m_method, so setMethod must come first: before it, m_method is
    // invalid and toXmlUtf8 writes neither it nor the arguments.
    m_method.m_members.append(argument);
}

void QtSoapMessage::addMethodArgument(const QString& name, const QString& uri, const QString& value)
{
    addMethodArgument(QtSoapType::text(QtSoapQName(name, uri), value));
}

QByteArray QtSoapMessage::toXmlUtf8() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    // Namespaces declared before the next start element are written on Envelope, which defines the
    // prefixes used by the elements and by the xsi:type values.
    xml.writeNamespace(kEnvelopeNamespace, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(kSchemaInstanceNamespace, QStringLiteral("xsi"));
    xml.writeNamespace(kSchemaNamespace, QStringLiteral("xsd"));
    xml.writeStartElement(kEnvelopeNamespace, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelopeNamespace, QStringLiteral("Body"));
    if (m_method.isValid()) {
        // The method's own prefix keeps its arguments out of its namespace.
        if (!m_method.name().uri().isEmpty())
            xml.writeNamespace(m_method.name().uri(), QStringLiteral("m"));
        writeElement(xml, m_method);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool QtSoapMessage::setContent(const QByteArray& xml)
{
    *this = QtSoapMessage();
    // The message was reset just before, so a false return leaves an empty message with no fault.
    QDomDocument document;
    // true turns on namespace processing, which localName and namespaceURI need in order to give
    // anything but empty text.
    if (!document.setContent(xml, true))
        return false;
    const QDomElement envelope = document.documentElement();
    if (envelope.localName() != QLatin1String("Envelope") || envelope.namespaceURI() != kEnvelopeNamespace)
        return false;
    const QDomElement body = firstChildElement(envelope, QStringLiteral("Body"), kEnvelopeNamespace);
    if (body.isNull())
        return false;
    const QDomElement content = body.firstChildElement();
    // Only the first element of Body is read. For a Fault, only its faultcode and faultstring are
    // kept.
    if (content.localName() == QLatin1String("Fault") && content.namespaceURI() == kEnvelopeNamespace) {
        m_isFault = true;
        m_faultCode = memberText(content, QStringLiteral("faultcode"));
        m_faultString = memberText(content, QStringLiteral("faultstring"));
        return true;
    }
    // An empty Body still counts as a reply: the method stays invalid and returnValue gives the
    // invalid value.
    if (!content.isNull())
        m_method = SoapEnvelopeReader::read(content);
    return true;
}

void QtSoapMessage::setTransportFault(const QString& faultString)
{
    *this = QtSoapMessage();
    m_isFault = true;
    m_faultCode = QStringLiteral("SOAP-ENV:Client");
    m_faultString = faultString;
}

const QtSoapType& QtSoapMessage::returnValue() const
{
    // For <GetResponse><Result>4</Result></GetResponse> this gives Result. A response element that
    // holds only text has no members, so it gives the invalid value.
    return m_method.at(0);
}
