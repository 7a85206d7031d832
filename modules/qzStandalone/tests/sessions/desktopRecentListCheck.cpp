// The desktop's list of recent files around a session, in the user's data
// folder ($XDG_DATA_HOME/recently-used.xbel):
//   desktopRecentListCheck --write <session folder> [<encoding>]
// writes a list as other programs of the desktop leave it, in the encoding it
// declares (UTF-8 unless told), with an entry of another program for
// <session folder>/a.jpg, and keeps a copy of it in the session folder;
//   desktopRecentListCheck --check <session folder> <picture>...
// checks, after the session opened the pictures named (files of the session
// folder, named by their bytes), that the list says the same as that copy
// but for one opening of the program in each picture's entry: a.jpg's entry
// now also names the program and the time of the visit, and every other
// picture has a new entry of the program alone.
// The lists are compared in meaning: elements by namespace and name,
// attributes in any order, text without the blanks between elements, each
// list read in the encoding it declares.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

const char kBookmarks[] = "http://www.freedesktop.org/standards/desktop-bookmarks";

const char kOtherProgramsList[] = R"(<?xml version="1.0" encoding="@ENCODING@"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/someone/Notes%20%26%20plans.txt" added="2023-04-01T08:00:00.000000Z" modified="2023-04-02T09:30:00.123456Z" visited="2023-04-02T09:30:00.123456Z">
    <title>Café: notes &amp; plans</title>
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

// The picture's path as the file system names it: bytes.
QByteArray picturePath(const QDir& session, const QByteArray& name)
{
    return QFile::encodeName(session.absolutePath()) + '/' + name;
}

QByteArray pictureUri(const QDir& session, const QByteArray& name)
{
    return "file://" + picturePath(session, name).toPercentEncoding("/");
}

int writeList(const QDir& session, const QByteArray& encoding)
{
    QTextCodec* codec = QTextCodec::codecForName(encoding);
    if (!codec)
        return 2;
    const QByteArray text = codec->fromUnicode(QString::fromUtf8(kOtherProgramsList)
                                                   .replace("@ENCODING@", encoding)
                                                   .replace("@PICTURE@", pictureUri(session, "a.jpg")));
    QFile list(listPath());
    QFile copy(session.filePath("recently-used.before.xbel"));
    const bool written = list.open(QIODevice::WriteOnly) && list.write(text) == text.size() &&
                         copy.open(QIODevice::WriteOnly) && copy.write(text) == text.size();
    return written ? 0 : 1;
}

// The index of the entry of the file among the root's children, its URI
// compared as the bytes it names; -1 when there is not exactly one.
int pictureEntry(const Element& root, const QByteArray& path)
{
    int found = -1;
    for (int i = 0; i < root.children.size(); ++i) {
        const Element& child = root.children.at(i);
        const QByteArray uri = child.attributes.value("href").toLatin1();
        if (child.name == "bookmark" && QByteArray::fromPercentEncoding(uri) == "file://" + path) {
            if (found >= 0)
                return -1;
            found = i;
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

int checkList(const QDir& session, const QList<QByteArray>& pictures)
{
    QTextStream out(stdout);
    Element before;
    Element after;
    if (!readList(session.filePath("recently-used.before.xbel"), &before) || !readList(listPath(), &after)) {
        out << "a list cannot be read\n";
        return 1;
    }
    bool passed = true;
    for (const QByteArray& picture : pictures) {
        const QByteArray path = picturePath(session, picture);
        const int visited = pictureEntry(after, path);
        if (visited < 0) {
            out << "the list has no single entry for " << path << '\n';
            passed = false;
            continue;
        }
        Element& entry = after.children[visited];
        passed = takeProgramsOpening(entry, out) && passed;
        const int earlier = pictureEntry(before, path);
        if (earlier < 0) {
            after.children.removeAt(visited);
            continue;
        }
        // Visited again: only its times changed.
        for (const char* stamp : {"modified", "visited"}) {
            const QString stampBefore = before.children.at(earlier).attributes.value(stamp);
            if (entry.attributes.value(stamp) <= stampBefore) {
                out << path << " was not " << stamp << " again\n";
                passed = false;
            }
            entry.attributes.insert(stamp, stampBefore);
        }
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
    if (QByteArray(argv[1]) == "--write" && argc <= 4)
        return writeList(session, argc == 4 ? QByteArray(argv[3]) : QByteArray("UTF-8"));
    if (QByteArray(argv[1]) == "--check") {
        QList<QByteArray> pictures;
        for (int i = 3; i < argc; ++i)
            pictures.append(argv[i]);
        return checkList(session, pictures);
    }
    return 2;
}
