// The slider with numeric edit: value model, the edit, the user's gestures
// and the state it keeps in a panel's UI state.

#include "testRegistry.h"
#include "recordingLogger.h"
#include "uiControls/slider.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Tests CSlider, a slider paired with a numeric edit and up and down buttons, through its public
// calls and simulated user input. makeSlider builds one from a SliderSetup with a fixed title,
// step and parameter name. The small helpers find the inner QSlider, the edit and the handle's
// centre, type and confirm text, send a wheel notch, and pull reported values out of a signal spy.
// The tests cover the mapping between parameter and slider units, when parameterChanged and
// valueChangedManually fire, wheel arming, double-press reset through an injected clock, caption
// wrapping, saved UI state, focus-order numbers, friend sliders and the ASSERT lines logged on
// misuse.
struct SliderSetup
{
    int minimum;
    int maximum;
    int defaultValue;
    bool oneDecimal;
    double factor;
};

std::unique_ptr<CSlider> makeSlider(const SliderSetup& setup, QWidget* parent = nullptr)
{
    auto slider = std::make_unique<CSlider>(parent);
    // innerSlider looks for a child named testSlider_Slider; keep that lookup in step with this
    // name.
    slider->setObjectName("testSlider");
    SSliderParams params;
    params.title = "Amount";
    params.minimum = setup.minimum;
    params.maximum = setup.maximum;
    params.defaultValue = setup.defaultValue;
    params.singleStep = 1;
    params.oneDecimal = setup.oneDecimal;
    params.factor = setup.factor;
    slider->initialize(params);
    // This name comes back as the first argument of parameterChanged and valueChangedManually.
    slider->setParameterName("Amount");
    return slider;
}

QSlider* innerSlider(CSlider& slider)
{
    return slider.findChild<QSlider*>("testSlider_Slider");
}

QLineEdit* edit(CSlider& slider)
{
    // findChild returns the first QLineEdit under the slider; the tests take it to be the numeric
    // edit.
    return slider.findChild<QLineEdit*>();
}

QPoint handleCentre(QSlider* slider)
{
    // Fills the style option from the slider's own state, so the style computes the same handle
    // rectangle the slider paints and mouse presses land on the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.subControls = QStyle::SC_SliderHandle;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

void typeAndConfirm(QLineEdit* lineEdit, const QString& text)
{
    // Clearing first makes the typed text replace the shown value instead of adding to it.
    lineEdit->clear();
    QTest::keyClicks(lineEdit, text);
    QTest::keyClick(lineEdit, Qt::Key_Return);
}

void sendWheelNotch(QWidget* target)
{
    const QPointF centre = QRectF(target->rect()).center();
    // An angle delta of (0, 120) is one upward notch of a standard mouse wheel. Sending the event
    // straight to target skips hit testing and focus.
    QWheelEvent notch(centre, QPointF(target->mapToGlobal(centre.toPoint())), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &notch);
}

QList<int> valuesOf(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& call : spy)
        values.append(call.at(1).toInt());
    return values;
}

} // namespace

// Lets SliderSetup travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(SliderSetup)

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test, so the German locale set in eitherDecimalSignReads never reaches the
    // next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void rangesPageStepAndText_data()
    {
        QTest::addColumn<SliderSetup>("setup");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("sliderMinimum");
        QTest::addColumn<QString>("textAtMinimum");
        QTest::addColumn<int>("valueAtMinimum");
        // Each expected page step is a twentieth of the inner slider's span, truncated: 250 gives
        // 12, 1800 gives 90 and 40 gives 2. With tenths, the edit shows -900 as -90.0. With factor
        // 2, the inner slider runs from -20 to 20 and shows -20 while the value stays -10.
        QTest::newRow("perspective") << SliderSetup{-125, 125, 0, false, 1.0} << 12 << -125 << "-125" << -125;
        QTest::newRow("horizon tenths") << SliderSetup{-900, 900, 0, true, 1.0} << 90 << -900 << "-90.0" << -900;
        QTest::newRow("factor 2") << SliderSetup{-10, 10, 0, false, 2.0} << 2 << -20 << "-20" << -10;
    }
    void rangesPageStepAndText()
    {
        QFETCH(SliderSetup, setup);
        QFETCH(int, pageStep);
        QFETCH(int, sliderMinimum);
        QFETCH(QString, textAtMinimum);
        QFETCH(int, valueAtMinimum);
        auto slider = makeSlider(setup);
        QSlider* inner = innerSlider(*slider);
        QVERIFY(inner);
        QCOMPARE(inner->pageStep(), pageStep);
        QCOMPARE(inner->minimum(), sliderMinimum);
        QCOMPARE(edit(*slider)->text(), setup.oneDecimal ? QString("0.0") : QString("0"));

        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        // setValue with true reports exactly once, with the parameter name and the value in
        // parameter units.
        slider->setValue(setup.minimum, true);
        QCOMPARE(inner->value(), sliderMinimum);
        QCOMPARE(edit(*slider)->text(), textAtMinimum);
        QCOMPARE(slider->value(), valueAtMinimum);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0), QList<QVariant>({"Amount", valueAtMinimum}));
    }

    // Values outside the range change nothing; the current value only puts
    // unconfirmed text back.
    void programSetValues()
    {
        auto slider = makeSlider({-125, 125, 0, false, 1.0});
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        // 126 and -2000000000 lie outside -125..125, so both are ignored: the value stays 0 and
        // nothing is reported.
        slider->setValue(126, true);
        slider->setValue(-2000000000, true);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(changes.size(), 0);

        edit(*slider)->setText("77");
        // Setting the value the slider already has reports nothing, but it replaces the
        // unconfirmed 77 in the edit.
        slider->setValue(0, true);
        QCOMPARE(edit(*slider)->text(), QString("0"));
        QCOMPARE(changes.size(), 0);

        // With false, the slider and the edit move without reporting. actualizeValue later reports
        // the current 40, and resetToDefault reports the default 0.
        slider->setValue(40, false);
        QCOMPARE(slider->value(), 40);
        QCOMPARE(edit(*slider)->text(), QString("40"));
        QCOMPARE(changes.size(), 0);

        slider->actualizeValue();
        QCOMPARE(valuesOf(changes), QList<int>({40}));
        slider->resetToDefault();
        QCOMPARE(valuesOf(changes), QList<int>({40, 0}));
    }

    void factorConvertsBothWays()
    {
        auto slider = makeSlider({-10, 10, 0, false, 2.0});
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        // Parameter 5 times factor 2 puts the inner slider at 10, and the edit shows that slider
        // value.
        slider->setValue(5, true);
        QCOMPARE(innerSlider(*slider)->value(), 10);
        QCOMPARE(edit(*slider)->text(), QString("10"));
        QCOMPARE(slider->value(), 5);

        // The edit works in slider units: 11 is truncated to 5 parameter units.
        typeAndConfirm(edit(*slider), "11");
        QCOMPARE(innerSlider(*slider)->value(), 11);
        QCOMPARE(valuesOf(changes), QList<int>({5, 5}));
    }

    void typedTenthsAreReportedOnce()
    {
        auto slider = makeSlider({-900, 900, 0, true, 1.0});
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        QSignalSpy manual(slider.get(), &CSlider::valueChangedManually);
        // The edit reads 12.5 as 125 tenths. One parameterChanged and one valueChangedManually
        // follow, the latter carrying the name and the slider's id.
        typeAndConfirm(edit(*slider), "12.5");
        QCOMPARE(innerSlider(*slider)->value(), 125);
        QCOMPARE(valuesOf(changes), QList<int>({125}));
        QCOMPARE(manual.size(), 1);
        QCOMPARE(manual.at(0), QList<QVariant>({"Amount", slider->id()}));

        // Return on text that is already confirmed changes nothing, so neither signal fires again.
        QTest::keyClick(edit(*slider), Qt::Key_Return);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(manual.size(), 1);
    }

    // Whatever the locale writes, both decimal signs read as the decimal sign.
    void eitherDecimalSignReads_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma") << "12,5";
        QTest::newRow("point") << "12.5";
    }
    void eitherDecimalSignReads()
    {
        QFETCH(QString, typed);
        // Set before the slider is built, so the edit shows a comma from the start. After either
        // input, the value is shown back in the locale's form, 12,5.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto slider = makeSlider({-900, 900, 0, true, 1.0});
        QCOMPARE(edit(*slider)->text(), QString("0,0"));
        typeAndConfirm(edit(*slider), typed);
        QCOMPARE(innerSlider(*slider)->value(), 125);
        QCOMPARE(edit(*slider)->text(), QString("12,5"));
    }

    void unconfirmedTextIsDroppedOnFocusLoss()
    {
        QWidget window;
        auto slider = makeSlider({-125, 125, 0, false, 1.0}, &window);
        auto* other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        edit(*slider)->setFocus();
        // The click appends to the shown 0, giving 09, which stays unconfirmed.
        QTest::keyClicks(edit(*slider), "9");
        QCOMPARE(edit(*slider)->text(), QString("09"));
        // Focus loss drops the unconfirmed text and shows the value again, which is still 0.
        other->setFocus();
        QCOMPARE(edit(*slider)->text(), QString("0"));
        QCOMPARE(slider->value(), 0);
    }

    // Arrows and keys move one unit whatever the single step, and report the
    // gesture even at the end of the range.
    void arrowsAndKeysStepByOne()
    {
        auto slider = makeSlider({-125, 125, 124, false, 1.0});
        // The inner slider's single step is set to 10, yet the buttons and arrow keys must still
        // move by one unit.
        innerSlider(*slider)->setSingleStep(10);
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        QSignalSpy manual(slider.get(), &CSlider::valueChangedManually);

        // From 124 the up button reaches the maximum 125. The Up key then cannot move further, so
        // parameterChanged fires once while valueChangedManually counts both gestures.
        slider->findChild<QToolButton*>("sliderUpButton")->click();
        QCOMPARE(slider->value(), 125);
        QTest::keyClick(edit(*slider), Qt::Key_Up);
        QCOMPARE(slider->value(), 125);
        QCOMPARE(valuesOf(changes), QList<int>({125}));
        QCOMPARE(manual.size(), 2);

        // The Down key and the down button each take one unit off 125, giving 123, and each counts
        // as a manual change.
        QTest::keyClick(edit(*slider), Qt::Key_Down);
        slider->findChild<QToolButton*>("sliderDownButton")->click();
        QCOMPARE(slider->value(), 123);
        QCOMPARE(manual.size(), 4);
        QCOMPARE(edit(*slider)->text(), QString("123"));
    }

    void wheelScrollsTheAreaUntilTheSliderIsArmed()
    {
        QScrollArea area;
        area.resize(300, 200);
        auto* content = new QWidget;
        content->setFixedSize(280, 1000);
        auto slider = makeSlider({-125, 125, 0, false, 1.0}, content);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Gives the slider the area that a wheel notch scrolls while the slider is not armed.
        slider->setScrollArea(&area);
        area.verticalScrollBar()->setValue(100);
        QSignalSpy manual(slider.get(), &CSlider::valueChangedManually);

        QSlider* inner = innerSlider(*slider);
        // Unarmed, the notch scrolls the area from 100 to 85 and leaves the value and the signals
        // alone.
        sendWheelNotch(inner);
        QCOMPARE(area.verticalScrollBar()->value(), 85);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(manual.size(), 0);

        // A click on the handle's centre arms the slider without moving it. The next notch adds 3
        // to the value and leaves the scroll area where it was.
        QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, handleCentre(inner));
        QCOMPARE(slider->value(), 0);
        sendWheelNotch(inner);
        QCOMPARE(slider->value(), 3);
        QCOMPARE(area.verticalScrollBar()->value(), 85);
        QCOMPARE(manual.size(), 1);

        // Leaving disarms; coming back to the slider last moved by the wheel arms it again.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(inner, &leave);
        // After the leave event, the notch scrolls the area again, to 70. After the enter event,
        // the same slider takes the notch and moves to 6.
        sendWheelNotch(inner);
        QCOMPARE(slider->value(), 3);
        QCOMPARE(area.verticalScrollBar()->value(), 70);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(inner, &enter);
        sendWheelNotch(inner);
        QCOMPARE(slider->value(), 6);
    }

    // The first press has no release before it and never resets; a second
    // press within 100 ms of the release restores the default, and the final
    // release reports it once.
    void doublePressRestoresTheDefault_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<bool>("resets");
        QTest::newRow("quick") << qint64(40) << true;
        QTest::newRow("just quick enough") << qint64(99) << true;
        QTest::newRow("too slow") << qint64(100) << false;
    }
    void doublePressRestoresTheDefault()
    {
        QFETCH(qint64, gap);
        QFETCH(bool, resets);
        QWidget window;
        auto slider = makeSlider({-125, 125, 0, false, 1.0}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A fake clock that moves only when the test adds the gap, so the timing of a run does not
        // depend on the machine.
        qint64 now = 5;
        slider->setClock([&now] { return now; });
        // Starts away from the default 0 so that a reset can be seen.
        slider->setValue(60, false);
        QSlider* inner = innerSlider(*slider);
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        QSignalSpy manual(slider.get(), &CSlider::valueChangedManually);

        QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, handleCentre(inner));
        QCOMPARE(slider->value(), 60);
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, handleCentre(inner));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(manual.size(), 0);

        // 99 still resets and 100 does not: the second press must come strictly less than 100 ms
        // after the release.
        now += gap;
        QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, handleCentre(inner));
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, handleCentre(inner));
        // A reset reports once, with value 0. A slow second press changes nothing and reports
        // nothing.
        QCOMPARE(slider->value(), resets ? 0 : 60);
        QCOMPARE(valuesOf(changes), resets ? QList<int>({0}) : QList<int>());
        QCOMPARE(manual.size(), resets ? 1 : 0);
    }

    void captionFitsItsRow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rowWidth");
        QTest::addColumn<int>("lines");
        // Wrapped lines are split at spaces, so joining them with a space gives the title back. A
        // single word with no space cannot wrap, however narrow the row.
        QTest::newRow("long caption, narrow row") << "Horizontal / Vertical Ratio" << 320 << 2;
        QTest::newRow("long caption, wide row") << "Horizontal / Vertical Ratio" << 600 << 1;
        QTest::newRow("short caption, narrow row") << "Amount" << 250 << 1;
        QTest::newRow("one long word cannot break") << "Horizontalverticalratio" << 200 << 1;
    }

    void captionFitsItsRow()
    {
        QFETCH(QString, title);
        QFETCH(int, rowWidth);
        QFETCH(int, lines);
        // A row of a panel: its width is the panel's, whatever the caption asks for.
        QWidget panel;
        panel.resize(1000, 100);
        auto slider = makeSlider({-100, 100, 0, false, 1.0}, &panel);
        SSliderParams params;
        params.title = title;
        params.minimum = -100;
        params.maximum = 100;
        // initialize runs a second time on the built slider to replace its title. The panel is
        // wider than any case, so only the setGeometry width decides the row.
        slider->initialize(params);
        slider->setGeometry(0, 0, rowWidth, 30);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        auto* label = slider->findChild<QLabel*>("sliderLabel");
        const QStringList shown = label->text().split('\n');
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.join(' '), title);
        if (lines > 1) {
            for (const QString& line : shown)
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->width(), qPrintable(line));
        }

        // Widened again, the caption goes back to one line.
        slider->setGeometry(0, 0, 800, 30);
        QCOMPARE(label->text(), title);
    }

    void uiStateHoldsValueAndVisibility()
    {
        auto slider = makeSlider({-125, 125, 0, false, 1.0});
        slider->setValue(7, false);
        slider->setVisible(true);
        // The bytes written for value 7 and visible. Restoring them into a slider at -3 and hidden
        // brings back both the value and the visibility without reporting a parameter change.
        const QByteArray state = slider->serializeUI();
        QCOMPARE(state, QByteArray::fromHex("0000000701"));

        slider->setValue(-3, false);
        slider->setVisible(false);
        QSignalSpy changes(slider.get(), &CSlider::parameterChanged);
        slider->deserializeUI(state);
        QCOMPARE(slider->value(), 7);
        QVERIFY(slider->isVisible());
        QCOMPARE(changes.size(), 0);
    }

    void hiddenSliderIsNeverShown()
    {
        auto slider = makeSlider({-125, 125, 0, false, 1.0});
        // With Hidden set, show leaves the slider invisible, and a restored state does not make it
        // visible either.
        slider->setProperty("Hidden", true);
        slider->show();
        QVERIFY(!slider->isVisible());
        QCOMPARE(slider->serializeUI(), QByteArray::fromHex("0000000000"));
        slider->deserializeUI(QByteArray::fromHex("0000000001"));
        QVERIFY(!slider->isVisible());
    }

    void focusOrderNumbersGoToSliderAndEdit_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QVariant>("sliderNumber");
        QTest::addColumn<QVariant>("editNumber");
        QTest::addColumn<int>("assertLines");
        // Two comma-separated numbers go to the inner slider and to the edit, and an empty second
        // part gives 0. One or three parts set neither property and log one ASSERT line. An empty
        // order sets nothing and logs nothing.
        QTest::newRow("two numbers") << "24,25" << QVariant(24) << QVariant(25) << 0;
        QTest::newRow("second empty") << "5," << QVariant(5) << QVariant(0) << 0;
        QTest::newRow("one part") << "7" << QVariant() << QVariant() << 1;
        QTest::newRow("three parts") << "1,2,3" << QVariant() << QVariant() << 1;
        QTest::newRow("empty") << "" << QVariant() << QVariant() << 0;
    }
    void focusOrderNumbersGoToSliderAndEdit()
    {
        QFETCH(QString, order);
        QFETCH(QVariant, sliderNumber);
        QFETCH(QVariant, editNumber);
        QFETCH(int, assertLines);
        // Drops log lines left by earlier tests, so only this slider's ASSERT lines are counted.
        testLogger().takeLines();
        CSlider slider;
        slider.setObjectName("testSlider");
        // FocusOrder is set before initialize, and both numbers are checked right after it.
        slider.setProperty("FocusOrder", order);
        SSliderParams params;
        params.maximum = 10;
        slider.initialize(params);
        QCOMPARE(innerSlider(slider)->property("settingsFocusNumber"), sliderNumber);
        QCOMPARE(edit(slider)->property("settingsFocusNumber"), editNumber);
        QCOMPARE(testLogger().takeLines().filter("ASSERT").size(), assertLines);
    }

    // A friend follows without signals; a value set by the program here
    // reaches the friend too.
    void friendSlidersMoveTogether()
    {
        auto first = makeSlider({-125, 125, 0, false, 1.0});
        auto second = makeSlider({-125, 125, 0, false, 1.0});
        first->setFriendSlider(second.get());
        second->setFriendSlider(first.get());
        QSignalSpy firstChanges(first.get(), &CSlider::parameterChanged);
        QSignalSpy secondChanges(second.get(), &CSlider::parameterChanged);

        // A reporting setValue on second moves first as well, but only second reports.
        second->setValue(20, true);
        QCOMPARE(first->value(), 20);
        QCOMPARE(edit(*first)->text(), QString("20"));
        QCOMPARE(firstChanges.size(), 0);
        QCOMPARE(secondChanges.size(), 1);

        // A silent setValue on first still moves its friend, and neither side reports.
        first->setValue(-30, false);
        QCOMPARE(second->value(), -30);
        QCOMPARE(edit(*second)->text(), QString("-30"));
        QCOMPARE(firstChanges.size(), 0);
        QCOMPARE(secondChanges.size(), 1);
    }

    void misuseIsReportedAndSurvived()
    {
        testLogger().takeLines();
        // A factor of 0.0 is logged as misuse, yet setValue(4) still leaves the value at 4.
        auto slider = makeSlider({-10, 10, 0, false, 0.0});
        slider->setValue(4, true);
        QCOMPARE(slider->value(), 4);
        const QMap<int, QString> tooFew{{0, "a"}};
        // A state style-sheet map with a single entry is logged as too few.
        slider->setStateStyleSheets(tooFew);
        // Differs from slider in its decimal setting, its factor and, once renamed, its parameter
        // name.
        auto mismatched = makeSlider({-10, 10, 0, true, 1.0});
        mismatched->setParameterName("Other");
        slider->setFriendSlider(mismatched.get());
        CSlider unbound;
        QVERIFY(unbound.parameterName().isEmpty());
        // The factor, the style sheets, three friend mismatches, the unbound name.
        QCOMPARE(testLogger().takeLines().filter("ASSERT").size(), 6);
    }
};

LMRV_REGISTER_TEST(TestSlider);

#include "tst_slider.moc"
