// The resource bundle as the program sees it once UtilsDlllmrv2 is loaded.
// The test holds no copy of the bundle: it comes with the library, which the
// test uses for its fonts.

#include "utilsDll/appLook.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QtTest>

namespace {

// Dashed suffixes for tool-bar pictures, starting with the bare stem. Other families, such as the
// keystoning points and check boxes, use their own suffix words below.
const QStringList kButtonStates{"", "-hover", "-active", "-disabled"};

// Every picture that the program, the plug-in library and the shared library
// open by path.
QStringList namedPictures()
{
    // Paths listed singly. The loops that follow append whole families built from stems and
    // suffixes.
    QStringList paths{
        ":/icons/aboutDialog/line-left.png", ":/icons/aboutDialog/ORVO.png", ":/icons/aboutDialog/LM.png",
        ":/icons/background_grain.png", ":/icons/halo.png", ":/icons/application_icon.png", ":/icons/Rect_Tool.png",
        ":/icons/comboBoxFocusBorder.png", ":/icons/colorPickerLabelBorder.png", ":/icons/loupeShadow/shadow.png",
        ":/icons/cafDialog/progressbar.png", ":/icons/separator/separator_horizontal.png",
        ":/icons/crop/crop-focus.png", ":/icons/crop/crop-no-border.png",
        ":/icons/perspective/8-points-bar-ic-horizontal-lines.png",
        ":/icons/perspective/8-points-bar-ic-vertical-lines.png",
        ":/icons/horizon/level-horizontal-no-border.png", ":/icons/horizon/level-vertical-no-border.png",
        ":/icons/distortion/distortion-ic-camera.png", ":/icons/distortion/distortion-ic-lens.png",
        ":/icons/distortion/distortion-ic-file.png",
        ":/icons/side_bars/ic-filmstrip-add-custon-preset.png", ":/icons/side_bars/ic-filmstrip-no-image.png",
        ":/icons/settingsPanel/arrow-up.png", ":/icons/settingsPanel/arrow-up-hovered.png",
        ":/icons/settingsPanel/arrow-down.png", ":/icons/settingsPanel/arrow-down-hovered.png",
        ":/icons/recentFiles/no-recent-file-border.png", ":/icons/recentFiles/no-recent-file-icon.png",
        ":/icons/recentFiles/recent-file-highlighting-(corner-5px)-hover.png",
    };
    // App icon sizes; the 32-pixel picture is named "32_win".
    for (const char* size : {"16", "32_win", "48", "96", "128", "256", "512", "1024"})
        paths << QString(":/icons/app_icon/logo_%1.png").arg(size);
    for (const char* state : {"", "-hover", "-pressed", "-focused"})
        paths << QString(":/icons/keystoning/line-point%1.png").arg(state);
    for (const char* stem : {"open/open", "save/save", "rotation/left", "rotation/right", "singleView/show-simple",
                             "doubleView/show-double", "fit/fit", "zoomDefault/zoom-default", "handTool/hand",
                             "gridOverlay/show-grid", "fastPreview/fast-preview", "crop/crop",
                             "fullScreen/fullscreen", "fullScreen/minimize", "pin/pin", "pin/unpined"}) {
        // Sixteen stems times four states gives 64 paths.
        for (const QString& state : kButtonStates)
            paths << QString(":/icons/%1%2.png").arg(stem, state);
    }
    for (const char* stem : {"settingsPanel/show-arrow", "settingsPanel/hide-arrow",
                             "additionalOptions/show-options", "additionalOptions/hide-options"}) {
        // These four stems also carry a "-focus" picture, five states each.
        for (const QString& state : kButtonStates + QStringList{"-focus"})
            paths << QString(":/icons/%1%2.png").arg(stem, state);
    }
    // Each message kind has a normal and a "-hover" picture.
    for (const char* kind : {"choose", "open", "update", "download"}) {
        paths << QString(":/icons/correctionInfo/palette-message-ic-%1.png").arg(kind)
              << QString(":/icons/correctionInfo/palette-message-ic-%1-hover.png").arg(kind);
    }
    for (const char* pane : {"horizontal", "vertical", "vertic-horiz", "8-points"})
        paths << QString(":/icons/perspective/perspective-%1-pane.png").arg(pane);
    for (const char* cursor : {"moveAll", "hand", "draging", "zoom-in", "zoom-out", "vertical", "horizontal",
                               "vertical-horizontal", "vertical-horizontal-inverted"})
        paths << QString(":/icons/cursors/%1.png").arg(cursor);
    for (int frame = 1; frame <= 3; ++frame)
        paths << QString(":/icons/processing/processing%1.png").arg(frame);
    // Each shadow piece is expected in three folders, with the folder names spelled exactly as
    // written.
    for (const char* piece : {"left-top", "left", "left-bottom", "bottom", "right-bottom", "right", "right-top", "top"}) {
        paths << QString(":/icons/previewShadow/preview-shadow-%1.png").arg(piece)
              << QString(":/icons/backgroungs/preview-shadow-%1.png").arg(piece)
              << QString(":/icons/shadow/shadow-%1.png").arg(piece);
    }
    for (const char* piece : {"border-bottom", "border-top", "left-bottom", "left-middle", "left-top", "right-bottom",
                              "right-middle", "right-top"})
        paths << QString(":/icons/recentFiles/recent-files-bg-%1.png").arg(piece);
    for (const char* box : {"uncheck", "check"}) {
        // Two boxes times four underscored states gives 8 check-box pictures.
        for (const char* state : {"", "_hover", "_pressed", "_disabled"})
            paths << QString(":/icons/checkBox/checkbox_%1%2.png").arg(box, state);
    }
    return paths;
}

// An unreadable file yields an empty string, so a caller's isEmpty check covers both missing and
// empty files.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Walks subfolders as well and returns full paths starting with the given folder.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class TestResourceBundle : public QObject
{
    Q_OBJECT

private slots:
    // One row per path, named by the path, so a failing row identifies the picture.
    void namedPicturesLoad_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : namedPictures())
            QTest::newRow(qPrintable(path)) << path;
    }

    void namedPicturesLoad()
    {
        QFETCH(QString, path);
        // The pixmap is null both when the resource is absent and when it cannot be decoded.
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }

    // These exact pixel sizes are checked directly: side widths 3, bottom height 5, top height 1,
    // and a 24 x 8 processing frame.
    void shadowPiecesHaveTheirSizes()
    {
        const QString prefix = ":/icons/previewShadow/preview-shadow-";
        QCOMPARE(QPixmap(prefix + "left.png").width(), 3);
        QCOMPARE(QPixmap(prefix + "right.png").width(), 3);
        QCOMPARE(QPixmap(prefix + "bottom.png").height(), 5);
        QCOMPARE(QPixmap(prefix + "top.png").height(), 1);
        QCOMPARE(QPixmap(":/icons/processing/processing1.png").size(), QSize(24, 8));
    }

    void stateVariantsDiffer()
    {
        // A derived state that looks like the normal one would tell the user nothing.
        const QImage normal(":/icons/crop/crop.png");
        for (const char* state : {"-hover", "-active", "-disabled", "-focus"}) {
            const QImage variant(QString(":/icons/crop/crop%1.png").arg(state));
            // Sizes are compared first, so the inequality below can only pass through differing
            // pixels.
            QCOMPARE(variant.size(), normal.size());
            QVERIFY2(variant != normal, state);
        }
    }

    void everyPictureIsAPicture()
    {
        const QStringList files = filesUnder(":/icons");
        // The lower bound catches an empty or partial bundle. namedPictures covers specific files.
        QVERIFY(files.size() > 250);
        for (const QString& file : files)
            QVERIFY2(!QImage(file).isNull(), qPrintable(file));
    }

    void styleSheetReferencesResolve()
    {
        // Captures the text inside url(...) up to the first closing parenthesis, with an optional
        // leading ':' and '/'.
        const QRegularExpression reference(R"(url\((:?/?[^)]+)\))");
        int references = 0;
        for (const char* sheet : {":/qss/custom.qss", ":/qss/win.qss", ":/qss/mac.qss", ":/qss/crash_sender.qss"}) {
            const QString text = readAll(sheet);
            QVERIFY2(!text.isEmpty(), qPrintable(sheet));
            auto matches = reference.globalMatch(text);
            while (matches.hasNext()) {
                QString path = matches.next().captured(1);
                // Bare paths get the resource prefix. Example: "icons/a.png" and ":icons/a.png"
                // both become ":/icons/a.png".
                if (!path.startsWith(":/"))
                    path = ":/" + path.mid(path.startsWith(':') ? 1 : 0);
                QVERIFY2(!QImage(path).isNull(), qPrintable(QString(sheet) + " -> " + path));
                ++references;
            }
        }
        // The total is counted across all four sheets together.
        QVERIFY(references > 100);
    }

    void styleSheetCarriesTheDarkLook()
    {
        const QString sheet = readAll(":/qss/custom.qss");
        // The matches are case-sensitive and literal, so a colour written in another case or form
        // would not count.
        for (const char* colour : {"#535353", "#2f2f2f", "#252525", "#424242", "#282828", "#e5e5e5", "#777777",
                                   "#82aad7"})
            QVERIFY2(sheet.contains(colour), colour);
        for (const char* name : {"verticalTool", "horizontalTool", "rectTool", "pointTool", "toolButtonFull",
                                 "toolButtonNatural", "smallLoupe", "bigLoupe", "sliderUpButton", "sliderDownButton",
                                 "cropTool", "CCropToolPane", "CKeystoningToolPane", "CHorizonToolPane"})
            QVERIFY2(sheet.contains(name), name);
        const QString platform = readAll(":/qss/win.qss");
        QVERIFY(platform.contains("font-family: \"DejaVu Sans\""));
        // The family named by the Windows sheet must already be known to the font database when
        // this runs.
        QVERIFY(QFontDatabase().families().contains("DejaVu Sans"));
    }

    void translationsListed()
    {
        const QStringList files = QDir(":/translations/").entryList({"*.qm"}, QDir::Files);
        // All eight files must load, but only those that translate "language number" count as
        // program languages. An untranslated key returns an empty string and is skipped.
        QCOMPARE(files.size(), 8);
        QMap<QString, QString> numbers;
        QMap<QString, QString> names;
        for (const QString& file : files) {
            QTranslator translator;
            QVERIFY2(translator.load(":/translations/" + file), qPrintable(file));
            const QString number = translator.translate("CLanguageManager", "language number");
            if (!number.isEmpty()) {
                numbers.insert(file, number);
                names.insert(file, translator.translate("CLanguageManager", "language name"));
            }
        }
        // Comparing whole maps requires exactly these four files with these values, and no others.
        QCOMPARE(numbers, (QMap<QString, QString>{{"orvo_en.qm", "1033"}, {"orvo_de.qm", "1031"},
                                                 {"orvo_fr.qm", "1036"}, {"orvo_ja.qm", "1041"}}));
        // fromUtf8 is used because the expected names are UTF-8 source literals.
        QCOMPARE(names.value("orvo_fr.qm"), QString::fromUtf8("Français"));
        QCOMPARE(names.value("orvo_ja.qm"), QString::fromUtf8("日本語"));
    }

    void englishWordingOfKeys()
    {
        QTranslator english;
        QVERIFY(english.load(":/translations/orvo_en.qm"));
        // The English file maps source texts used as keys to different final wording.
        QCOMPARE(english.translate("QObject", "Unhandled exception. Program will be closed."),
                 QString("Orvo Lumaro 2 must close because of an unhandled exception."));
        QCOMPARE(english.translate("QObject", "Out of memory. Program will be closed."),
                 QString("Orvo Lumaro 2 must close because there is not enough memory available.\n"
                         "Please close some other programs and try to start Orvo Lumaro 2 again."));
        QTranslator qtEnglish;
        QVERIFY(qtEnglish.load(":/translations/qt_en.qm"));
        // Qt's own dialog text is replaced through the bundled qt_en.qm.
        QCOMPARE(qtEnglish.translate("QFileDialog", "Files of type:"), QString("Format:"));
    }

    void fontsLoad()
    {
        // Ids 0 and 1 are the first two application fonts registered in the process. This expects
        // loadFonts to add at least two, and the second to include Open Sans.
        ORVO_lmrv2::loadFonts();
        for (int id : {0, 1})
            QVERIFY(!QFontDatabase::applicationFontFamilies(id).isEmpty());
        QVERIFY(QFontDatabase::applicationFontFamilies(1).join(' ').contains("Open Sans"));
    }

    void stateMachineDescriptionParses()
    {
        QFile file(":/other/CorrectionsStateMachine.xml");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document("CorrectionsStateMachine");
        QString error;
        // The parser's message is reported so a malformed file shows where it failed.
        QVERIFY2(document.setContent(&file, &error), qPrintable(error));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("modules"));
        QSet<QString> modules;
        int actions = 0;
        for (QDomElement module = root.firstChildElement("module"); !module.isNull();
             module = module.nextSiblingElement("module")) {
            modules.insert(module.attribute("name"));
            // The reader takes the actions only from a module's first child.
            QCOMPARE(module.firstChild().nodeName(), QString("actions"));
            for (QDomElement action = module.firstChild().firstChildElement("action"); !action.isNull();
                 action = action.nextSiblingElement("action")) {
                ++actions;
                // Every action must contain a userActivities element holding at least one
                // userActivity.
                QVERIFY(!action.firstChildElement("userActivities").firstChildElement("userActivity").isNull());
            }
        }
        QCOMPARE(modules, (QSet<QString>{"Empty_Correction_ID", "Anamorphosis", "Distortion", "Crop", "Horizon",
                                         "Keystoning"}));
        // The count is summed over every module's actions.
        QCOMPARE(actions, 43);
    }

    void calibrationData()
    {
#ifdef LMRV_BUNDLE_HAS_CALIBRATION_DATA
        for (const char* name : {"CAFList100.db", "C15515a_000.caf", "C1576a_000.caf"}) {
            QFile file(QString(":/caf/") + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            QVERIFY(file.size() > 0);
        }
#else
        // Without the data, the ":/caf" folder must be empty or absent; the test is then reported
        // as skipped.
        QVERIFY(QDir(":/caf").entryList().isEmpty());
        QSKIP("this build has no calibration data to bundle");
#endif
    }
};

// Supplies main with a GUI application object, which QPixmap and QFontDatabase need. The moc
// output is included because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestResourceBundle)
#include "tst_resourceBundle.moc"
