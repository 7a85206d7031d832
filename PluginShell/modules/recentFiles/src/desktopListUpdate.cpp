/*
 * Records one opening of a file in the desktop's shared list of recent files by streaming the list
 * from disk into a QSaveFile beside it. Every token outside the visited file's entry is copied as
 * read. That entry is read whole into an Element tree, brought up to date by noteVisit and written
 * back; if no entry matches, a new one goes last. noteVisitInDesktopList drives up to kPasses
 * calls of updateList, which reads the list again when another program replaced it during the
 * copy.
 */
#include "desktopListUpdate.h"

#include "utilsDll/logging.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// The desktop's bookmark and MIME namespaces, and the owner that the metadata element of an entry
// names; all are compared as plain strings.
const char kBookmarkNamespace[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char kMimeNamespace[] = "http://www.freedesktop.org/standards/shared-mime-info";
const char kMetadataOwner[] = "http://freedesktop.org";
// A list that does not exist yet is made from this one.
const char kEmptyList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n</xbel>\n";
// A list replaced by another program while it was read is read again, at
// most this many times in all; the last pass writes whatever happens.
const int kPasses = 3;

// One element of the list, read whole: the entry of the visited file, which
// is written again once brought up to date.
struct Element
{
    // The declarations are kept so the element, written again, declares the same namespaces it was
    // read with.
    QString namespaceUri;
    QString name;
    QXmlStreamNamespaceDeclarations namespaces;
    QXmlStreamAttributes attributes;
    // What the element holds, in order: an element, or text or a comment as written.
    struct Part
    {
        // Only one of `element` or `text` is used per part; `comment` and `cdata` tell how `text`
        // is written back.
        std::unique_ptr<Element> element;
        QString text;
        bool comment = false;
        bool cdata = false;
    };
    std::vector<Part> content;
};

// The first child with this namespace and name, or a new empty one added after all the other
// content.
Element* childOrNew(Element& parent, const char* namespaceUri, const QString& name)
{
    for (Element::Part& part : parent.content) {
        if (part.element && part.element->namespaceUri == QLatin1String(namespaceUri) && part.element->name == name)
            return part.element.get();
    }
    Element::Part part;
    part.element = std::make_unique<Element>();
    part.element->namespaceUri = QLatin1String(namespaceUri);
    part.element->name = name;
    parent.content.push_back(std::move(part));
    return parent.content.back().element.get();
}

// The first child of that name whose attribute has the value, or a new one with it.
Element* childWith(Element& parent, const char* namespaceUri, const QString& name, const QString& attribute,
                   const QString& value)
{
    for (Element::Part& part : parent.content) {
        const Element* child = part.element.get();
        if (child && child->namespaceUri == QLatin1String(namespaceUri) && child->name == name &&
            child->attributes.value(attribute) == value)
            return part.element.get();
    }
    Element::Part part;
    part.element = std::make_unique<Element>();
    part.element->namespaceUri = QLatin1String(namespaceUri);
    part.element->name = name;
    part.element->attributes.append(attribute, value);
    parent.content.push_back(std::move(part));
    return parent.content.back().element.get();
}

// Sets the attribute (of no namespace), in its place when it is there.
void setAttribute(Element& element, const QString& name, const QString& value)
{
    // Replacing the attribute where it stands keeps the attributes in the order they were read.
    for (QXmlStreamAttribute& attribute : element.attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name) {
            attribute = QXmlStreamAttribute(name, value);
            return;
        }
    }
    element.attributes.append(name, value);
}

// "added" is only ever set once; "modified" and "visited" always take the visit's time. The MIME
// type is only set when absent, so a type written by another program stays. The application's
// "count" goes up by one: "4" becomes "5", and a missing or non-numeric count is read as 0 and
// becomes 1.
void noteVisit(Element& bookmark, const DesktopVisit& visit)
{
    if (!bookmark.attributes.hasAttribute(QStringLiteral("added")))
        setAttribute(bookmark, QStringLiteral("added"), visit.time);
    setAttribute(bookmark, QStringLiteral("modified"), visit.time);
    setAttribute(bookmark, QStringLiteral("visited"), visit.time);

    // The info element and the metadata element have no namespace; only mime-type and the
    // applications elements are in the desktop's namespaces.
    Element* info = childOrNew(bookmark, "", QStringLiteral("info"));
    Element* metadata = childWith(*info, "", QStringLiteral("metadata"), QStringLiteral("owner"), kMetadataOwner);
    Element* mimeType = childOrNew(*metadata, kMimeNamespace, QStringLiteral("mime-type"));
    if (!mimeType->attributes.hasAttribute(QStringLiteral("type")))
        setAttribute(*mimeType, QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(visit.path).name());

    Element* applications = childOrNew(*metadata, kBookmarkNamespace, QStringLiteral("applications"));
    Element* application = childWith(*applications, kBookmarkNamespace, QStringLiteral("application"),
                                     QStringLiteral("name"), visit.application);
    setAttribute(*application, QStringLiteral("exec"), visit.exec);
    setAttribute(*application, QStringLiteral("modified"), visit.time);
    const int count = application->attributes.value(QStringLiteral("count")).toInt();
    setAttribute(*application, QStringLiteral("count"), QString::number(count + 1));
}

// The element at which the reader stands, with all it holds; the reader
// then stands at its end, or at the error that cut it short.
std::unique_ptr<Element> readElement(QXmlStreamReader& reader)
{
    // The element's name, namespace and attributes come from the start token the caller has just
    // read.
    auto element = std::make_unique<Element>();
    element->namespaceUri = reader.namespaceUri().toString();
    element->name = reader.name().toString();
    element->namespaces = reader.namespaceDeclarations();
    element->attributes = reader.attributes();
    while (!reader.atEnd()) {
        Element::Part part;
        switch (reader.readNext()) {
        // Nested elements are consumed through their own end tags by the recursive call, so this
        // end token is the one closing this element.
        case QXmlStreamReader::EndElement:
            return element;
        case QXmlStreamReader::StartElement:
            part.element = readElement(reader);
            break;
        case QXmlStreamReader::Characters:
            part.text = reader.text().toString();
            part.cdata = reader.isCDATA();
            break;
        case QXmlStreamReader::Comment:
            part.text = reader.text().toString();
            part.comment = true;
            break;
        // Other tokens inside the entry, such as processing instructions, are dropped.
        default:
            continue;
        }
        element->content.push_back(std::move(part));
    }
    return element;
}

void writeElement(QXmlStreamWriter& writer, const Element& element)
{
    // Namespace declarations and attributes must follow the start element and precede its content.
    writer.writeStartElement(element.namespaceUri, element.name);
    for (const QXmlStreamNamespaceDeclaration& declaration : element.namespaces) {
        // An empty prefix is the declaration of the default namespace.
        if (declaration.prefix().isEmpty())
            writer.writeDefaultNamespace(declaration.namespaceUri().toString());
        else
            writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    }
    writer.writeAttributes(element.attributes);
    for (const Element::Part& part : element.content) {
        if (part.element)
            writeElement(writer, *part.element);
        else if (part.comment)
            writer.writeComment(part.text);
        else if (part.cdata)
            writer.writeCDATA(part.text);
        else
            writer.writeCharacters(part.text);
    }
    writer.writeEndElement();
}

// The list's own names for the desktop's namespaces, declared on its root
// when it has none: under the usual prefix when that is free.
void declareNamespaces(QXmlStreamWriter& writer, const QXmlStreamNamespaceDeclarations& declared)
{
    // Nothing is written when the root already declares the URI. Otherwise the usual prefix is
    // used unless the root gives it to another namespace; an empty prefix makes the writer pick
    // one of its own. Either way, the elements noteVisit adds in these namespaces find a prefix
    // declared on the root.
    const auto declare = [&](const char* uri, const QString& usualPrefix) {
        bool prefixTaken = false;
        for (const QXmlStreamNamespaceDeclaration& declaration : declared) {
            if (declaration.namespaceUri() == QLatin1String(uri))
                return;
            prefixTaken = prefixTaken || declaration.prefix() == usualPrefix;
        }
        writer.writeNamespace(QLatin1String(uri), prefixTaken ? QString() : usualPrefix);
    };
    declare(kBookmarkNamespace, QStringLiteral("bookmark"));
    declare(kMimeNamespace, QStringLiteral("mime"));
}

// The file a URI names, as bytes: URIs of one file may differ in what they escape.
QByteArray fileOfUri(const QByteArray& uri)
{
    return QByteArray::fromPercentEncoding(uri);
}

bool isEntryOf(const QXmlStreamReader& reader, const QByteArray& file)
{
    // Only a bookmark element of no namespace counts, and only when its href decodes to the same
    // bytes as the visit's URI.
    return reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("bookmark") &&
           fileOfUri(reader.attributes().value(QLatin1String("href")).toUtf8()) == file;
}

// Unreadable is a parse error in the list; NoList is a root element that is not a namespace-free
// xbel.
enum class Copy { Written, Unreadable, NoList };

// Copies the list token by token, in the encoding it declares, with the
// visited file's entry brought up to date, or a new one at the end.
Copy copyNotingVisit(QXmlStreamReader& reader, QXmlStreamWriter& writer, const DesktopVisit& visit)
{
    const QByteArray file = fileOfUri(visit.fileUri);
    // depth counts the open elements: 1 is the root, 2 its entries.
    int depth = 0;
    bool noted = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            // The output keeps the list's declared encoding, or UTF-8 when none is declared; the
            // version written is always 1.0.
            const QString encoding = reader.documentEncoding().toString();
            writer.setCodec(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData());
            if (reader.isStandaloneDocument())
                writer.writeStartDocument(QStringLiteral("1.0"), true);
            else
                writer.writeStartDocument(QStringLiteral("1.0"));
            break;
        }
        case QXmlStreamReader::StartElement:
            ++depth;
            // Every element at depth 1 is the root, and any root but xbel stops the copy before
            // anything is committed.
            if (depth == 1) {
                if (!reader.namespaceUri().isEmpty() || reader.name() != QLatin1String("xbel"))
                    return Copy::NoList;
                // The root is copied with its attributes and declarations; declareNamespaces then
                // adds what the new entries need.
                writer.writeCurrentToken(reader);
                declareNamespaces(writer, reader.namespaceDeclarations());
            } else if (depth == 2 && isEntryOf(reader, file)) {
                const std::unique_ptr<Element> entry = readElement(reader);
                --depth;
                noteVisit(*entry, visit);
                writeElement(writer, *entry);
                noted = true;
            } else {
                writer.writeCurrentToken(reader);
            }
            break;
        case QXmlStreamReader::EndElement:
            // The root's end tag is reached with no entry noted, so the new entry goes just before
            // it, indented by two spaces and followed by a line break.
            if (depth == 1 && !noted) {
                Element entry;
                entry.name = QStringLiteral("bookmark");
                entry.attributes.append(QStringLiteral("href"), QString::fromLatin1(visit.fileUri));
                noteVisit(entry, visit);
                writer.writeCharacters(QStringLiteral("  "));
                writeElement(writer, entry);
                writer.writeCharacters(QStringLiteral("\n"));
            }
            --depth;
            writer.writeCurrentToken(reader);
            break;
        // An Invalid token writes nothing; the reader is then at its end and the result is
        // Unreadable.
        case QXmlStreamReader::Invalid:
            break;
        default:
            writer.writeCurrentToken(reader);
            break;
        }
    }
    return reader.hasError() ? Copy::Unreadable : Copy::Written;
}

// Whether the list at the path is no longer the one read: another program
// replaced it (or made it) meanwhile.
bool replacedMeanwhile(const QFile& read, const QString& listPath)
{
    // Device and inode of the path now are compared with those of the handle read from. A program
    // that saves by renaming a new file into place changes them. When nothing was open because the
    // list was missing, it counts as replaced if a list now exists.
    struct stat now = {};
    const bool exists = ::stat(QFile::encodeName(listPath).constData(), &now) == 0;
    if (!read.isOpen())
        return exists;
    struct stat then = {};
    if (!exists || ::fstat(read.handle(), &then) != 0)
        return true;
    return now.st_dev != then.st_dev || now.st_ino != then.st_ino;
}

enum class Pass { Done, ReadAgain };

// A missing list is read from kEmptyList in memory. Each return before commit leaves the list as
// it is, since an uncommitted QSaveFile drops its temporary file.
Pass updateList(const QString& listPath, const DesktopVisit& visit, bool lastPass)
{
    QFile list(listPath);
    QBuffer emptyList;
    QIODevice* source = &list;
    if (!list.exists()) {
        emptyList.setData(kEmptyList);
        emptyList.open(QIODevice::ReadOnly);
        source = &emptyList;
    } else if (!list.open(QIODevice::ReadOnly)) {
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be read (" << list.errorString()
                                                        << "); it is left as it is.");
        return Pass::Done;
    }
    QSaveFile updated(listPath);
    if (!updated.open(QIODevice::WriteOnly)) {
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be written: "
                                                        << updated.errorString());
        return Pass::Done;
    }
    QXmlStreamReader reader(source);
    QXmlStreamWriter writer(&updated);
    switch (copyNotingVisit(reader, writer, visit)) {
    case Copy::Unreadable:
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be read (" << reader.errorString()
                                                        << ", line " << reader.lineNumber()
                                                        << "); it is left as it is.");
        return Pass::Done;
    case Copy::NoList:
        LOG_ERROR("The desktop's list of recent files " << listPath << " holds no bookmarks; it is left as it is.");
        return Pass::Done;
    case Copy::Written:
        break;
    }
    // The check comes after the full copy, just before commit; the last pass commits even when the
    // list was replaced.
    if (!lastPass && replacedMeanwhile(list, listPath))
        return Pass::ReadAgain;
    if (writer.hasError() || !updated.commit())
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be written: "
                                                        << updated.errorString());
    return Pass::Done;
}

} // namespace

void noteVisitInDesktopList(const QString& listPath, const DesktopVisit& visit)
{
    // With kPasses at 3, passes 1 and 2 may ask to read again; pass 3 always ends.
    for (int pass = 1; pass <= kPasses; ++pass) {
        if (updateList(listPath, visit, pass == kPasses) == Pass::Done)
            return;
    }
}
