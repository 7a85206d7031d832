// The desktop's list of recent files around a session, in the user's data
// folder ($XDG_DATA_HOME/recently-used.xbel):
//   desktopRecentListCheck --write <session folder>
// writes a list as other programs of the desktop leave it, with an entry of
// another program for <session folder>/a.jpg, and keeps a copy of it in the
// session folder;
//   desktopRecentListCheck --check <session folder> [<picture>...]
// checks, after the session opened a.jpg, that the list says the same as
// that copy but for the picture's entry, which now also names the program
// (with one opening) and the time of the visit, and for one new entry of the
// program for each further picture named (a file of the session folder).
// The lists are compared in meaning: elements by namespace and name,
// attributes in any order, text without the blanks between elements.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const char kBookmarks[] = "http://www.freedesktop.org/standards/desktop-bookmarks";

const char kOtherProgramsList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/someone/Notes%20%26%20plans.txt" added="2023-04-01T08:00:00.000000Z" modified="2023-04-02T09:30:00.123456Z" visited="2023-04-02T09:30:00.123456Z">
    <title>Notes &amp; plans</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>Writing</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="Text Editor" exec="&apos;text-editor %u&apos;" modified="2023-04-02T09:30:00.123456Z" count="4"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="@PICTURE@" added="2023-05-01T10:00:00Z" modified="2023-05-01T10:00:00Z" visited="2023-05-01T10:00:00Z">
    <info>
      <metadata owner="http://example.org/image-viewer">
        <rating stars="4"/>
      </metadata>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/jpeg"/>
        <bookmark:applications>
          <bookmark:application name="Image Viewer" exec="&apos;image-viewer %u&apos;" modified="2023-05-01T10:00:00Z" count="2"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// One element of a list, read with its namespace.
struct Element
{
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    QList<Element> children;

    bool operator==(const Element& other) const
    {
        return name == other.name && attributes == other.attributes && text == other.text &&
               children == other.children;
    }
};

QString qualified(const QStringRef& namespaceUri, const QStringRef& name)
{
    return namespaceUri.isEmpty() ? name.toString() : '{' + namespaceUri.toString() + '}' + name.toString();
}

Element readElement(QXmlStreamReader& reader)
{
    Element element;
    element.name = qualified(reader.namespaceUri(), reader.name());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.attributes.insert(qualified(attribute.namespaceUri(), attribute.name()), attribute.value().toString());
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.hasError()) {
        if (reader.isStartElement())
            element.children.append(readElement(reader));
        else if (reader.isCharacters())
            element.text += reader.text().trimmed();
    }
    return element;
}

bool readList(const QString& path, Element* root)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return false;
    *root = readElement(reader);
    return !reader.hasError();
}

void print(const Element& element, QTextStream& out, int depth = 0)
{
    out << QString(depth * 2, ' ') << element.name;
    for (auto attribute = element.attributes.begin(); attribute != element.attributes.end(); ++attribute)
        out << ' ' << attribute.key() << "=\"" << attribute.value() << '"';
    out << (element.text.isEmpty() ? QString() : " text \"" + element.text + '"') << '\n';
    for (const Element& child : element.children)
        print(child, out, depth + 1);
}

QString listPath()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/recently-used.xbel";
}

QString pictureUri(const QDir& session, const QString& name = "a.jpg")
{
    return QUrl::fromLocalFile(session.filePath(name)).toString(QUrl::FullyEncoded);
}

int writeList(const QDir& session)
{
    const QByteArray text = QByteArray(kOtherProgramsList).replace("@PICTURE@", pictureUri(session).toUtf8());
    QFile list(listPath());
    QFile copy(session.filePath("recently-used.before.xbel"));
    const bool written = list.open(QIODevice::WriteOnly) && list.write(text) == text.size() &&
                         copy.open(QIODevice::WriteOnly) && copy.write(text) == text.size();
    return written ? 0 : 1;
}

// The picture's entry among the root's children; null when there is not exactly one.
Element* pictureEntry(Element& root, const QString& uri)
{
    Element* found = nullptr;
    for (Element& child : root.children) {
        if (child.name == "bookmark" && child.attributes.value("href") == uri) {
            if (found)
                return nullptr;
            found = &child;
        }
    }
    return found;
}

// Takes the program's application out of the picture's entry; false when it
// is not there as one opening of this program.
bool takeProgramsOpening(Element& entry, QTextStream& out)
{
    for (Element& info : entry.children) {
        for (Element& metadata : info.children) {
            for (Element& applications : metadata.children) {
                if (applications.name != QString("{%1}applications").arg(kBookmarks))
                    continue;
                for (int i = 0; i < applications.children.size(); ++i) {
                    const Element& application = applications.children.at(i);
                    if (application.attributes.value("name") != "Orvo Lumaro 2")
                        continue;
                    const bool asExpected =
                        application.name == QString("{%1}application").arg(kBookmarks) &&
                        application.attributes.value("exec") == "'lmrv2 %u'" &&
                        application.attributes.value("count") == "1" &&
                        QDateTime::fromString(application.attributes.value("modified"), Qt::ISODateWithMs).isValid();
                    if (!asExpected)
                        print(application, out);
                    applications.children.removeAt(i);
                    return asExpected;
                }
            }
        }
    }
    out << "the picture's entry does not name the program\n";
    return false;
}

// Takes the new entry of a further picture out of the list; false when it is
// not there as one opening of this program alone.
bool takeNewEntry(Element& list, const QString& uri, QTextStream& out)
{
    Element* entry = pictureEntry(list, uri);
    if (!entry) {
        out << "the list has no single entry for " << uri << '\n';
        return false;
    }
    const bool opened = takeProgramsOpening(*entry, out);
    list.children.removeOne(*entry);
    return opened;
}

int checkList(const QDir& session, const QStringList& furtherPictures)
{
    QTextStream out(stdout);
    Element before;
    Element after;
    if (!readList(session.filePath("recently-used.before.xbel"), &before) || !readList(listPath(), &after)) {
        out << "a list cannot be read\n";
        return 1;
    }
    const QString uri = pictureUri(session);
    Element* visited = pictureEntry(after, uri);
    if (!visited) {
        out << "the list has no single entry for " << uri << '\n';
        return 1;
    }
    bool passed = takeProgramsOpening(*visited, out);
    for (const QString& picture : furtherPictures)
        passed = takeNewEntry(after, pictureUri(session, picture), out) && passed;
    const Element* earlier = pictureEntry(before, uri);
    for (const char* stamp : {"modified", "visited"}) {
        if (visited->attributes.value(stamp) <= earlier->attributes.value(stamp)) {
            out << "the picture's entry was not " << stamp << " again\n";
            passed = false;
        }
        visited->attributes.insert(stamp, earlier->attributes.value(stamp));
    }
    if (!(after == before)) {
        out << "the list does not say what it said before:\n";
        print(after, out);
        passed = false;
    }
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QDir session(QString::fromLocal8Bit(argv[2]));
    if (QByteArray(argv[1]) == "--write" && argc == 3)
        return writeList(session);
    if (QByteArray(argv[1]) == "--check")
        return checkList(session, application.arguments().mid(3));
    return 2;
}
