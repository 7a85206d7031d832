#include "desktopRecentFiles.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

const char kListFileName[] = "/recently-used.xbel";
const char kBookmarkNamespace[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char kMimeNamespace[] = "http://www.freedesktop.org/standards/shared-mime-info";
const char kMetadataOwner[] = "http://freedesktop.org";

// The list is read without namespace processing, so that every element and
// declaration of other programs is written back as it was read; the names of
// the desktop's own elements carry the prefixes that the list's root declares.
//
// The prefix, with its colon, that the root declares for the namespace; the
// usual one is declared when the root has none.
QString prefixFor(QDomElement& root, const QString& uri, const QString& usual)
{
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr declaration = attributes.item(i).toAttr();
        if (declaration.name().startsWith(QLatin1String("xmlns:")) && declaration.value() == uri)
            return declaration.name().mid(6) + ':';
    }
    root.setAttribute("xmlns:" + usual, uri);
    return usual + ':';
}

QDomElement childOrNew(QDomElement parent, const QString& tag)
{
    QDomElement child = parent.firstChildElement(tag);
    if (child.isNull())
        child = parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
    return child;
}

// The first child with the tag whose attribute has the value, or a new one with it.
QDomElement childWith(QDomElement parent, const QString& tag, const QString& attribute, const QString& value)
{
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag)) {
        if (child.attribute(attribute) == value)
            return child;
    }
    QDomElement child = parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
    child.setAttribute(attribute, value);
    return child;
}

// How the desktop starts this program on a file: its command, quoted for the shell.
QString execLine()
{
    QString command = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(" %u");
    command.replace('\'', QLatin1String("'\\''"));
    return '\'' + command + '\'';
}

void noteVisit(QDomDocument& list, const QString& path)
{
    QDomElement root = list.documentElement();
    const QString bookmarkPrefix = prefixFor(root, kBookmarkNamespace, QStringLiteral("bookmark"));
    const QString mimePrefix = prefixFor(root, kMimeNamespace, QStringLiteral("mime"));
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString href = QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());

    QDomElement bookmark = childWith(root, QStringLiteral("bookmark"), QStringLiteral("href"), href);
    if (!bookmark.hasAttribute(QStringLiteral("added")))
        bookmark.setAttribute(QStringLiteral("added"), now);
    bookmark.setAttribute(QStringLiteral("modified"), now);
    bookmark.setAttribute(QStringLiteral("visited"), now);

    QDomElement metadata = childWith(childOrNew(bookmark, QStringLiteral("info")), QStringLiteral("metadata"),
                                     QStringLiteral("owner"), kMetadataOwner);
    QDomElement mimeType = childOrNew(metadata, mimePrefix + "mime-type");
    if (!mimeType.hasAttribute(QStringLiteral("type")))
        mimeType.setAttribute(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(path).name());

    QDomElement application = childWith(childOrNew(metadata, bookmarkPrefix + "applications"),
                                        bookmarkPrefix + "application", QStringLiteral("name"),
                                        QCoreApplication::applicationName());
    application.setAttribute(QStringLiteral("exec"), execLine());
    application.setAttribute(QStringLiteral("modified"), now);
    application.setAttribute(QStringLiteral("count"), application.attribute(QStringLiteral("count")).toInt() + 1);
}

// The list as it is on disk, or a new empty one when there is none; false
// when the file is there but is no list that can be read.
bool readList(const QString& listPath, QDomDocument& list)
{
    QFile file(listPath);
    if (!file.exists()) {
        list.appendChild(list.createProcessingInstruction(QStringLiteral("xml"),
                                                          QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement root = list.createElement(QStringLiteral("xbel"));
        root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        list.appendChild(root);
        return true;
    }
    QString error;
    int line = 0;
    if (!file.open(QIODevice::ReadOnly) || !list.setContent(&file, false, &error, &line)) {
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be read (" << error << ", line "
                                                        << line << "); it is left as it is.");
        return false;
    }
    if (list.documentElement().tagName() != QLatin1String("xbel")) {
        LOG_ERROR("The desktop's list of recent files " << listPath << " holds no bookmarks; it is left as it is.");
        return false;
    }
    return true;
}

} // namespace

void addToDesktopRecentFiles(const QString& path)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString listPath = folder + kListFileName;
    QDomDocument list;
    if (!readList(listPath, list))
        return;
    noteVisit(list, path);
    // Written whole beside the list, then renamed over it: a reader never
    // meets a list half written.
    QSaveFile file(listPath);
    const QByteArray text = list.toByteArray(2);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        LOG_ERROR("The desktop's list of recent files " << listPath << " cannot be written: " << file.errorString());
}
