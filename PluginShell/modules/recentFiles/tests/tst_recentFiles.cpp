// The recent pictures: the list and its menu, what survives a run, the sample
// pictures of a fresh installation, the start page that shows them, and the
// desktop's list of recent files.

#include "recordingLogger.h"
#include "scriptedAnswers.h"
#include "testPictures.h"

#include "recentFiles/recentFiles.h"
#include "recentFiles/recentFilesBackgroundWidget.h"
#include "recentFiles/recentFilesWidget.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Settings key holding the stored list between runs.
const char kListKey[] = "recent-files";
// Settings key marking the first start as done; tests that must see no sample pictures set it
// before creating a list.
const char kMarkerKey[] = "RecentFilesSampleImagesFirstStartup";

// Run before every test through init, so neither a stored list nor the marker carries over from an
// earlier test.
void forgetRecentFiles()
{
    ORVO_lmrv2::CSettings settings;
    settings.remove(kListKey);
    settings.remove(kMarkerKey);
}

// A JPEG or TIFF file (by its name) of one colour, or of two: `top` above
// and below the middle half.
QString writePicture(const QString& path, const QSize& size, QColor fill, QColor top = QColor(), int orientation = 1)
{
    TestPicture picture;
    picture.content = QImage(size, QImage::Format_RGB888);
    picture.content.fill(fill);
    if (top.isValid()) {
        QPainter painter(&picture.content);
        // Each band is a quarter of the height: for 200 x 600 the green rows are 0 to 149 and 450
        // to 599, leaving red rows 150 to 449.
        painter.fillRect(0, 0, size.width(), size.height() / 4, top);
        painter.fillRect(0, size.height() - size.height() / 4, size.width(), size.height() / 4, top);
    }
    picture.orientation = orientation;
    // Any name not ending in .jpg, including .tif and notes.png, is written as TIFF.
    picture.format = path.endsWith(".jpg") ? Orvo::kFileFormatJPEG : Orvo::kFileFormatTIFF;
    // The path on success and an empty string on failure, so the result can go straight to
    // addRecentFile or be checked with isEmpty.
    return writeTestPicture(path, picture) ? path : QString();
}

QStringList menuTexts(const QMenu& menu)
{
    // CRecentFiles is passed here, so the recent-files list is itself the menu whose entry texts
    // are read.
    QStringList texts;
    for (const QAction* entry : menu.actions())
        texts.append(entry->text());
    return texts;
}

// The desktop's list of recent files, in the test's own data folder.
QString desktopListPath()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/recently-used.xbel";
}

QByteArray desktopListBytes()
{
    QFile list(desktopListPath());
    // An unreadable file yields a marker text rather than empty bytes, so it can never match the
    // empty content one data row expects.
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray("<missing>");
}

// What the desktop's list says of one file: its type, and how often each program opened it.
struct DesktopEntry
{
    QString mimeType;
    QMap<QString, int> openings;
};

// The entries of the desktop's list by file URI; none when it cannot be read.
QMap<QString, DesktopEntry> desktopEntries()
{
    // Elements are matched by namespace URI and local name, so the file may use any prefixes.
    const QString bookmarkNamespace = "http://www.freedesktop.org/standards/desktop-bookmarks";
    const QString mimeNamespace = "http://www.freedesktop.org/standards/shared-mime-info";
    QMap<QString, DesktopEntry> entries;
    QXmlStreamReader reader(desktopListBytes());
    // Holds the href of the last bookmark opened, to which the nested mime-type and application
    // elements belong.
    QString href;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("bookmark"))
            href = attributes.value("href").toString();
        else if (reader.namespaceUri() == mimeNamespace && reader.name() == QLatin1String("mime-type"))
            entries[href].mimeType = attributes.value("type").toString();
        else if (reader.namespaceUri() == bookmarkNamespace && reader.name() == QLatin1String("application"))
            entries[href].openings[attributes.value("name").toString()] = attributes.value("count").toInt();
    }
    // Any parse error discards everything read, so a damaged list compares as empty instead of
    // partly filled.
    return reader.hasError() ? QMap<QString, DesktopEntry>() : entries;
}

QString fileUri(const QString& path)
{
    // Percent-encoded, so keys compare as text with the hrefs read from the list.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool closeTo(QColor actual, QColor expected)
{
    // Differences below 40 in each of red, green and blue count as a match, absorbing JPEG
    // compression and smooth scaling.
    return qAbs(actual.red() - expected.red()) < 40 && qAbs(actual.green() - expected.green()) < 40
           && qAbs(actual.blue() - expected.blue()) < 40;
}

// The start page over a list, as the main window lays it out.
struct StartPage
{
    explicit StartPage(CRecentFiles& files)
    {
        page.resize(1000, 800);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(150, 116, 150, 112);
        grid = new CRecentFilesWidget(&page);
        layout->addWidget(grid);
        grid->setRecentFilesProvider(&files);
    }

    int loadedTiles() const
    {
        int loaded = 0;
        // Cells 0 to 7 hold pictures; cell 8 is the open-other cell and never has one.
        for (int cell = 0; cell < 8; ++cell) {
            if (!grid->model()->index(cell / 3, cell % 3).data(Qt::DecorationRole).value<QPixmap>().isNull())
                ++loaded;
        }
        return loaded;
    }

    QColor tileColour(int cell, double fx, double fy)
    {
        // The same 15-pixel inset as the delegate, so the fractions fall inside the painted tile.
        const QRect tile = grid->visualRect(grid->model()->index(cell / 3, cell % 3)).adjusted(15, 15, -15, -15);
        const QImage shot = grid->viewport()->grab().toImage();
        // Fractions 0 and 1 reach the first and last pixel: in a 170-pixel-wide tile, fx 0.5 reads
        // column left + 84.
        return shot.pixelColor(tile.left() + int(fx * (tile.width() - 1)), tile.top() + int(fy * (tile.height() - 1)));
    }

    RecentFilesBackgroundWidget page;
    CRecentFilesWidget* grid;
};

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // A 60 x 40 picture of one colour in the temporary folder, written as JPEG or TIFF by its
    // name; returns its path.
    QString picture(const QString& name, QColor colour = Qt::red)
    {
        return writePicture(m_folder.filePath(name), QSize(60, 40), colour);
    }

private slots:
    void init() { forgetRecentFiles(); }

    void listKeepsTheEightLatestMostRecentFirst()
    {
        // The marker keeps the sample pictures out of this list.
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        QAction menuAction("Recent images", &window);
        // With its menu action attached, the list can be seen to disable it while empty.
        files.setMenuAction(&menuAction);
        QVERIFY(files.getRecentFiles().isEmpty());
        QVERIFY(!menuAction.isEnabled());

        // After these eight the list reads h, g, f, e, d, c, b, a.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.tif", "f.jpg", "g.jpg", "h.jpg"})
            files.addRecentFile(m_folder.filePath(name));
        QVERIFY(menuAction.isEnabled());
        QCOMPARE(files.getRecentFiles().size(), 8);
        QCOMPARE(files.getRecentFiles().first(), m_folder.filePath("h.jpg"));

        // Opening the third again moves it to the head without a duplicate.
        files.addRecentFile(m_folder.filePath("f.jpg"));
        QCOMPARE(files.getRecentFiles().size(), 8);
        QCOMPARE(files.getRecentFiles().mid(0, 3),
                 QStringList({m_folder.filePath("f.jpg"), m_folder.filePath("h.jpg"), m_folder.filePath("g.jpg")}));

        // A ninth drops the oldest.
        files.addRecentFile(m_folder.filePath("i.jpg"));
        QCOMPARE(files.getRecentFiles().size(), 8);
        QVERIFY(!files.getRecentFiles().contains(m_folder.filePath("a.jpg")));

        // After f moved to the head and i arrived the list is i, f, h, g, e, d, c, b, so e is
        // fifth and b last; numbers are followed by a full stop and two spaces.
        const QStringList texts = menuTexts(files);
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts.first(), QString("1.  i.jpg"));
        QCOMPARE(texts.at(4), QString("5.  e.tif"));
        QCOMPARE(texts.last(), QString("8.  b.jpg"));

        // Entries are compared as exact text.
        files.addRecentFile(m_folder.filePath("I.jpg"));
        QCOMPARE(files.getRecentFiles().mid(0, 2), QStringList({m_folder.filePath("I.jpg"), m_folder.filePath("i.jpg")}));

        files.removeRecentFile(20); // out of range: the menu is rebuilt all the same
        QCOMPARE(menuTexts(files).size(), 8);
        // The list still holds eight entries, so eight removals at the head empty it and disable
        // the menu action.
        for (int i = 0; i < 8; ++i)
            files.removeRecentFile(0);
        QVERIFY(!menuAction.isEnabled());
        QVERIFY(files.actions().isEmpty());
    }

    void longNamesKeepTheirExtension()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        QAction menuAction(&window);
        files.setMenuAction(&menuAction);
        // A 200-character name that has to be shortened with an ellipsis before its extension.
        files.addRecentFile(m_folder.filePath(QString(200, 'w') + ".tiff"));
        files.addRecentFile(m_folder.filePath("no extension"));
        const QStringList texts = menuTexts(files);
        QVERIFY2(texts.at(1).endsWith(QStringLiteral("\u2026.tiff")), qPrintable(texts.at(1)));
        QVERIFY(texts.at(1).startsWith("2.  www"));
        QVERIFY(QFontMetrics(files.font()).horizontalAdvance(texts.at(1)) <= 400 - 95);
        // Without a full stop in the name the split falls after the number.
        QCOMPARE(texts.at(0), QString("1.  no extension"));
    }

    void theListSurvivesTheRunAndTheMarkerIsWritten()
    {
        // Stored before the list is created, which reads it at construction.
        ORVO_lmrv2::setSettingsValue(kListKey, QStringList({"/x/one.jpg", "/x/two.tif"}));
        {
            QWidget window;
            CRecentFiles files(&window, &window);
            QCOMPARE(files.getRecentFiles(), QStringList({"/x/one.jpg", "/x/two.tif"}));
            files.addRecentFile("/x/three.jpg");
            // Written only when the list goes.
            QCOMPARE(ORVO_lmrv2::getSettingsValue(kListKey).toStringList().size(), 2);
        }
        // Written on destruction, with the added file at the head.
        QCOMPARE(ORVO_lmrv2::getSettingsValue(kListKey).toStringList(),
                 QStringList({"/x/three.jpg", "/x/one.jpg", "/x/two.tif"}));
        QVERIFY(ORVO_lmrv2::CSettings().contains(kMarkerKey));
    }

    void aFreshInstallationOffersTheSamplePictures()
    {
        // No marker is set here, since init removed it, so this run counts as the first.
        const QString samples = ORVO_lmrv2::getSamplePicturesLocation();
        QVERIFY(QDir().mkpath(samples));
        // Ten pictures, even numbers as TIFF and odd as JPEG, more than the list takes.
        for (int i = 0; i < 10; ++i)
            QVERIFY(!writePicture(samples + QString("sample%1.%2").arg(i).arg(i % 2 ? "jpg" : "tif"), QSize(8, 8),
                                  Qt::gray).isEmpty());
        // Named .png, so the sample filters leave it out whatever its content.
        QVERIFY(!writePicture(samples + "notes.png", QSize(8, 8), Qt::gray).isEmpty());
        {
            QWidget window;
            CRecentFiles files(&window, &window);
            const QStringList offered = files.getRecentFiles();
            QCOMPARE(offered.size(), 8);
            // The expected order is the folder's own unsorted listing with the same filters.
            const QStringList listed = QDir(samples).entryList({"*.jpeg", "*.jpg", "*.tiff", "*.tif"}, QDir::Files,
                                                               QDir::Unsorted);
            for (int i = 0; i < 8; ++i)
                QCOMPARE(offered.at(i), samples + listed.at(i));
            // Emptied during the first run; the marker written when the list goes keeps the
            // samples out of the next run.
            for (int i = 0; i < 8; ++i)
                files.removeRecentFile(0);
        }
        // Emptied after the first run: the samples do not come back.
        QWidget window;
        CRecentFiles files(&window, &window);
        QVERIFY(files.getRecentFiles().isEmpty());
        // Removes the samples so later tests start from an empty sample folder.
        QVERIFY(QDir(samples).removeRecursively());
    }

    void thePageShowsEachPictureFillingItsTile()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        // A portrait picture: green above and below a red middle.
        files.addRecentFile(writePicture(m_folder.filePath("portrait.jpg"), QSize(200, 600), Qt::red, Qt::green));
        // Added last, so the landscape picture takes cell 0 and the portrait cell 1.
        files.addRecentFile(writePicture(m_folder.filePath("landscape.tif"), QSize(300, 200), Qt::blue));
        StartPage start(files);
        start.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start.page));
        // Waits for the queued loading chain to fill both tiles.
        QTRY_COMPARE(start.loadedTiles(), 2);

        QVERIFY(closeTo(start.tileColour(0, 0.5, 0.5), Qt::blue));
        // Cropped at top and bottom: the tile shows the red middle, not the green bands.
        QVERIFY(closeTo(start.tileColour(1, 0.5, 0.02), Qt::red));
        QVERIFY(closeTo(start.tileColour(1, 0.5, 0.98), Qt::red));
        // UserRole + 1 is the model's path role.
        QCOMPARE(start.grid->model()->index(0, 1).data(Qt::UserRole + 1).toString(),
                 m_folder.filePath("portrait.jpg"));
        // Cell (2, 2) carries the open-other type 1; a picture cell carries 0.
        QCOMPARE(start.grid->model()->index(2, 2).data(Qt::UserRole).toInt(), 1);
        QCOMPARE(start.grid->model()->index(0, 0).data(Qt::UserRole).toInt(), 0);
    }

    void pictureTurnedByItsOrientationIsShownUpright()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        // Stored lying on its side, red left and blue right; upright it is red above blue.
        QImage sideways(300, 100, QImage::Format_RGB888);
        sideways.fill(Qt::blue);
        QPainter(&sideways).fillRect(0, 0, 150, 100, Qt::red);
        TestPicture picture;
        picture.content = sideways;
        picture.orientation = 6;
        picture.format = Orvo::kFileFormatTIFF;
        QVERIFY(writeTestPicture(m_folder.filePath("sideways.tif"), picture));
        files.addRecentFile(m_folder.filePath("sideways.tif"));
        StartPage start(files);
        start.page.show();
        QTRY_COMPARE(start.loadedTiles(), 1);
        QVERIFY(closeTo(start.tileColour(0, 0.5, 0.05), Qt::red));
        QVERIFY(closeTo(start.tileColour(0, 0.5, 0.95), Qt::blue));
    }

    void unreadablePicturesLeaveTheList()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        QAction menuAction(&window);
        files.setMenuAction(&menuAction);
        QFile notAPicture(m_folder.filePath("broken.jpg"));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly) && notAPicture.write("not a picture") > 0);
        notAPicture.close();
        files.addRecentFile(picture("kept.jpg"));
        // Never written, so it cannot be read.
        files.addRecentFile(m_folder.filePath("gone.jpg"));
        files.addRecentFile(notAPicture.fileName());
        // The list now reads first, broken, gone, kept; loading keeps first, removes broken and
        // then gone, and keeps kept.
        files.addRecentFile(picture("first.jpg"));

        StartPage start(files);
        start.page.show();
        // Removal happens while thumbnails load, so the list shrinks only after the page is shown.
        QTRY_COMPARE(files.getRecentFiles().size(), 2);
        QTRY_COMPARE(start.loadedTiles(), 2);
        QCOMPARE(files.getRecentFiles(), QStringList({m_folder.filePath("first.jpg"), m_folder.filePath("kept.jpg")}));
        QCOMPARE(menuTexts(files), QStringList({"1.  first.jpg", "2.  kept.jpg"}));
    }

    void aLongStoredListFillsTheGridAndStops()
    {
        QStringList stored;
        for (int i = 0; i < 12; ++i)
            stored.append(picture(QString("long%1.jpg").arg(i)));
        ORVO_lmrv2::setSettingsValue(kListKey, stored);
        QWidget window;
        CRecentFiles files(&window, &window);
        StartPage start(files);
        start.page.show();
        // Twelve stored entries, but loading stops at eight tiles.
        QTRY_COMPARE(start.loadedTiles(), 8);
        // Nothing more is queued once the grid is full: the event loop falls idle.
        bool idle = false;
        // processEvents returns false once a turn finds nothing to do; 1000 turns bound the wait
        // if work keeps being queued.
        for (int turn = 0; turn < 1000 && !idle; ++turn)
            idle = !QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        QVERIFY(idle);
        // Stopping removes nothing, so all twelve stored entries remain.
        QCOMPARE(files.getRecentFiles().size(), 12);
        QCOMPARE(start.loadedTiles(), 8);
    }

    void tilesOpenTheirPictureOrAskForAnother()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        files.addRecentFile(picture("tile.jpg"));
        StartPage start(files);
        // openFile is the list's signal for opening a picture, openOtherFile the grid's request
        // for another file.
        QSignalSpy opened(&files, &CRecentFiles::openFile);
        QSignalSpy other(start.grid, &CRecentFilesWidget::openOtherFile);
        start.page.show();
        QTRY_COMPARE(start.loadedTiles(), 1);

        start.grid->onItemActivated(start.grid->model()->index(0, 1)); // an empty slot
        QVERIFY(opened.isEmpty());
        QVERIFY(other.isEmpty());
        // The last cell asks for another file without touching the list.
        start.grid->onItemActivated(start.grid->model()->index(2, 2));
        QCOMPARE(other.count(), 1);
        // The picture's own cell opens its path.
        start.grid->onItemActivated(start.grid->model()->index(0, 0));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), m_folder.filePath("tile.jpg"));
        // The page stayed up (nothing opened it away): it was reloaded.
        QTRY_COMPARE(start.loadedTiles(), 1);
    }

    void aSecondClickWhileOpeningIsIgnored()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        files.addRecentFile(picture("slow.jpg"));
        StartPage start(files);
        start.page.show();
        QTRY_COMPARE(start.loadedTiles(), 1);
        int opens = 0;
        // The handler clicks the same tile again while the first open is under way; m_opening
        // makes the widget ignore it.
        connect(&files, &CRecentFiles::openFile, this, [&] {
            ++opens;
            // The open runs the event loop; a click arriving meanwhile.
            start.grid->onItemActivated(start.grid->model()->index(0, 0));
        });
        start.grid->onItemActivated(start.grid->model()->index(0, 0));
        QCOMPARE(opens, 1);
    }

    void theTileToolTipIsTheFileName()
    {
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        files.addRecentFile(picture("named.jpg"));
        StartPage start(files);
        start.page.show();
        QTRY_COMPARE(start.loadedTiles(), 1);
        const QRect tile = start.grid->visualRect(start.grid->model()->index(0, 0));
        // The tile centre, in viewport and in global coordinates.
        QHelpEvent help(QEvent::ToolTip, tile.center(), start.grid->viewport()->mapToGlobal(tile.center()));
        QVERIFY(start.grid->itemDelegate()->helpEvent(&help, start.grid, QStyleOptionViewItem(),
                                                      start.grid->model()->index(0, 0)));
        // The file name padded by a space on each side.
        QTRY_COMPARE(QToolTip::text(), QString(" named.jpg "));
        // The centre cell has no entry, so the event is not handled and no tool tip is shown.
        QVERIFY(!start.grid->itemDelegate()->helpEvent(&help, start.grid, QStyleOptionViewItem(),
                                                       start.grid->model()->index(1, 1)));
    }

    void theDesktopListNotesEachOpening()
    {
        // Removed so that only this test's entries are counted.
        QFile::remove(desktopListPath());
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        const QString jpeg = picture("first.jpg");
        const QString tiff = picture("second.tif");
        {
            QWidget window;
            CRecentFiles files(&window, &window);
            files.addRecentFile(jpeg);
            files.addRecentFile(tiff);
            // Opening the JPEG twice counts two openings on its single entry.
            files.addRecentFile(jpeg);
        } // The list's updates end with the recent files.

        const QMap<QString, DesktopEntry> entries = desktopEntries();
        // QMap sorts its keys, and first.jpg sorts before second.tif in the same folder.
        QCOMPARE(entries.keys(), QStringList({fileUri(jpeg), fileUri(tiff)}));
        const QString program = QCoreApplication::applicationName();
        QCOMPARE(entries[fileUri(jpeg)].mimeType, QString("image/jpeg"));
        QCOMPARE(entries[fileUri(jpeg)].openings, (QMap<QString, int>{{program, 2}}));
        QCOMPARE(entries[fileUri(tiff)].mimeType, QString("image/tiff"));
        QCOMPARE(entries[fileUri(tiff)].openings, (QMap<QString, int>{{program, 1}}));
    }

    // The list reaches the program through a pipe, only as fast as the test
    // writes it: the opening of a picture returns before the list is read,
    // the program goes on, and the list, longer than a pipe holds, is read
    // while the test writes it. Every entry of the other program stays.
    void aDesktopListIsReadWhileTheProgramGoesOn()
    {
        // Entries of another program, enough to make the list larger than a pipe's buffer.
        const int otherEntries = 2000;
        QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
                          "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
                          "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        for (int i = 0; i < otherEntries; ++i) {
            list += "  <bookmark href=\"file:///home/someone/notes-" + QByteArray::number(i) +
                    ".txt\" added=\"2023-04-01T08:00:00Z\" modified=\"2023-04-01T08:00:00Z\" "
                    "visited=\"2023-04-01T08:00:00Z\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
                    "        <mime:mime-type type=\"text/plain\"/>\n        <bookmark:applications>\n"
                    "          <bookmark:application name=\"Text Editor\" exec=\"&apos;text-editor %u&apos;\" "
                    "modified=\"2023-04-01T08:00:00Z\" count=\"3\"/>\n        </bookmark:applications>\n"
                    "      </metadata>\n    </info>\n  </bookmark>\n";
        }
        list += "</xbel>\n";
        // Four times 64 KiB, well beyond what a pipe holds, so writing must wait for the program
        // to read.
        QVERIFY(list.size() > 4 * 65536);

        const QByteArray listPath = QFile::encodeName(desktopListPath());
        QFile::remove(desktopListPath());
        // A named pipe takes the list's place, so the program reads it only as fast as it is
        // written.
        QCOMPARE(::mkfifo(listPath.constData(), 0600), 0);
        // Held open for writing, the pipe gives its reader no end until the test closes it.
        const int pipe = ::open(listPath.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(pipe >= 0);
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        const QString opened = picture("opened.jpg");
        {
            QWidget window;
            CRecentFiles files(&window, &window);
            files.addRecentFile(opened);
            QCOMPARE(files.getRecentFiles(), QStringList({opened}));
            // Writes may be partial, and each blocks while the pipe is full, so the program must
            // be reading meanwhile.
            for (qint64 written = 0; written < list.size();) {
                const ssize_t part = ::write(pipe, list.constData() + written, size_t(list.size() - written));
                QVERIFY(part > 0);
                written += part;
            }
            ::close(pipe);
        }

        const QMap<QString, DesktopEntry> entries = desktopEntries();
        // The other program's 2000 entries plus the one opened picture.
        QCOMPARE(entries.size(), otherEntries + 1);
        QCOMPARE(entries[fileUri(opened)].openings,
                 (QMap<QString, int>{{QCoreApplication::applicationName(), 1}}));
        for (int i = 0; i < otherEntries; ++i) {
            const DesktopEntry other = entries.value("file:///home/someone/notes-" + QString::number(i) + ".txt");
            QCOMPARE(other.mimeType, QString("text/plain"));
            QCOMPARE(other.openings, (QMap<QString, int>{{"Text Editor", 3}}));
        }
    }

    // Other programs share the list: one that cannot be read as such is never replaced.
    void aDesktopListThatIsNoListIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logged");
        // A list cut off in the middle of an attribute.
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=")
                                   << "cannot be read";
        QTest::newRow("empty") << QByteArray() << "cannot be read";
        // Well-formed XML whose root is not a bookmark list.
        QTest::newRow("another kind of file") << QByteArray("<?xml version=\"1.0\"?>\n<playlist><track/></playlist>\n")
                                              << "holds no bookmarks";
    }

    void aDesktopListThatIsNoListIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        QFile list(desktopListPath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        QCOMPARE(list.write(content), qint64(content.size()));
        list.close();
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        RecordingLogger logger;
        // Log lines go to the recorder while the list works; reset afterwards so later logging
        // does not reach a destroyed recorder.
        g_logger = &logger;
        {
            QWidget window;
            CRecentFiles files(&window, &window);
            files.addRecentFile(picture("a.jpg"));
        }
        g_logger = nullptr;
        // The file must be left byte for byte as written.
        QCOMPARE(desktopListBytes(), content);
        const QStringList errors = logger.takeLines().filter("E The desktop's list of recent files");
        // Exactly one error line, which must name the reason expected for this row.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(logged), qPrintable(errors.first()));
    }

    // Last: the message boxes are recorded only in scripting mode, which stays on.
    void aMissingPictureIsReportedAndStaysListed()
    {
        // Turns on the scripting mode in which message boxes are recorded instead of waiting for a
        // user.
        QVERIFY(answerPromptsFromTheTest(m_folder.path()));
        ORVO_lmrv2::setSettingsValue(kMarkerKey, QString(""));
        QWidget window;
        CRecentFiles files(&window, &window);
        QAction menuAction(&window);
        files.setMenuAction(&menuAction);
        files.addRecentFile(m_folder.filePath("moved.jpg"));
        QSignalSpy opened(&files, &CRecentFiles::openFile);
        // The index the next box will take, to find the box this trigger shows.
        const int box = nextBoxIndex();
        // The only menu entry, for a file that was never written.
        files.actions().first()->trigger();
        QVERIFY(opened.isEmpty());
        QVERIFY(ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(
            "The selected image could not be found. Please check that the file was not moved and that the disk is "
            "connected.",
            box));
        QCOMPARE(files.getRecentFiles(), QStringList({m_folder.filePath("moved.jpg")}));

        // The present picture becomes the first menu entry, and triggering it opens it.
        files.addRecentFile(picture("present.jpg"));
        files.actions().first()->trigger();
        QCOMPARE(opened.count(), 1);
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentFiles.moc"
