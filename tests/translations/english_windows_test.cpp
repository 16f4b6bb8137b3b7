#include "engine/scenarios.h"
#include "tests/support/captions.h"
#include "tests/support/guiapp.h"
#include "tests/support/modalanswerer.h"
#include "tests/translations/englishtexts.h"
#include "ui/about/form2.h"
#include "ui/about/helptext.h"
#include "ui/about/howto.h"
#include "ui/calculator/form3.h"
#include "ui/common/languagemenu.h"
#include "ui/main/form1.h"
#include "ui/main/setupactions.h"
#include "ui/results/frequencyplot.h"
#include "ui/results/resultswindow.h"
#include "ui/scene/scenecanvas.h"
#include "ui/scene/scenewindow.h"
#include <QLabel>
#include <QTextBrowser>
#include <QToolBar>

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace ondix {
namespace {

using ondixtest::hasCyrillic;

// Every caption of a window: its title, its buttons', labels' and frames'.
QStringList captionsOf(const QWidget& window)
{
    QStringList captions{window.windowTitle()};
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        captions << b->text();
    for (const QLabel* l : window.findChildren<QLabel*>())
        captions << l->text();
    for (const QGroupBox* g : window.findChildren<QGroupBox*>())
        captions << g->title();
    return captions;
}

QString captionOf(const QWidget& window, const char* name)
{
    const QObject* control = window.findChild<QObject*>(QString::fromUtf8(name));
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control)) return g->title();
    ADD_FAILURE() << "no control " << name;
    return {};
}

// The windows made while the English texts are installed, shown at their
// own fonts.
class EnglishWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        english = std::make_unique<LanguageTexts>(Language::English);
        ASSERT_TRUE(english->installed());
    }

    // Shown, so that the style has laid them out as the user sees them.
    template <class W> std::unique_ptr<W> shown(std::unique_ptr<W> window)
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Made once the application is there.
    std::unique_ptr<LanguageTexts> english;
    CalculatorState calculatorState;
};

TEST_F(EnglishWindows, AllThreeWindowsShowEnglishCaptionsThatFit)
{
    const auto form1 = shown(std::make_unique<Form1>());
    const auto form2 = shown(std::make_unique<Form2>());
    const auto form3 = shown(std::make_unique<Form3>(calculatorState));
    for (const QWidget* w : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form2.get()),
                             static_cast<QWidget*>(form3.get())}) {
        for (const QString& caption : captionsOf(*w))
            EXPECT_FALSE(hasCyrillic(caption)) << caption.toStdString();
        // The Russian calculator's Label17 runs under its box; the English fits.
        EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList()) << w->objectName().toStdString();
    }

    const struct
    {
        const QWidget* window;
        const char* control;
        const char* caption;
    } cases[] = {
        {form1.get(), "Command1", "&Start experiment"}, // '&' marks the mnemonic
        {form1.get(), "Command6", "Save &picture No."},
        {form1.get(), "Command16", "E&xit"},
        {form1.get(), "Label5", "show data every NC0 steps ="},
        {form1.get(), "Label6", "transmitter frequency at the source, Hz"},
        {form1.get(), "Frame1", "formula"},
        {form1.get(), "Option1", "Frelan"},
        {form1.get(), "Option2", "Kvaren"},
        {form1.get(), "Check2", "+K"},
        {form1.get(), "Label68", "X1n"}, // a symbol, the same in any language
        {form2.get(), "Command1", "&Close"},
        {form3.get(), "Frame2", "Calculation formula"},
        {form3.get(), "Option1", "Cartesian"},
        {form3.get(), "Label6", "Alfa, deg"},
        {form3.get(), "Command2", "&Compute received frequency"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionOf(*c.window, c.control), c.caption) << c.control;
    EXPECT_EQ(form3->windowTitle(), "Ondix1 Calculator");
}

TEST_F(EnglishWindows, CalculatorMessageIsEnglish)
{
    const auto form3 = shown(std::make_unique<Form3>(calculatorState));
    ondixtest::ModalAnswerer answerer;
    form3->findChild<QLineEdit*>("Text7")->setText("0"); // Vs = 0: a division by zero
    QTest::mouseClick(form3->findChild<QAbstractButton*>("Command2"), Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].title, "Ondix1");
    EXPECT_EQ(answerer.boxes[0].text, "Computation error");
}

// The menu bar's titles, and each menu's items by their texts, submenus and
// their items included (separators left out).
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        texts << a->text();
        if (a->menu()) texts << menuTexts(*a->menu());
    }
    return texts;
}

QMenu* submenu(const QMenu& menu, const char* name)
{
    return menu.findChild<QMenu*>(QString::fromUtf8(name));
}

// «Справка → Как пользоваться» opens the how-to page, all of it English;
// the scene's window and its toolbars too.
TEST_F(EnglishWindows, TheHowToPageAndTheSceneAreEnglish)
{
    const auto form1 = shown(std::make_unique<Form1>());
    form1->findChild<QAction*>("actionHowTo")->trigger();
    ondix::HowToWindow* howTo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<ondix::HowToWindow*>(w)) howTo = h;
    ASSERT_NE(howTo, nullptr);
    const QString page = howTo->browser()->toPlainText();
    for (const char* heading : {"How to use Ondix1", "The first experiment", "Scene",
                                "The results window", "Scenarios and setups", "Keys"})
        EXPECT_TRUE(page.contains(heading)) << heading;
    EXPECT_FALSE(hasCyrillic(page)) << page.toStdString();
    EXPECT_EQ(howTo->windowTitle(), "How to use Ondix1");

    form1->openScene();
    ondix::SceneWindow* scene = form1->sceneWindow();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene));
    EXPECT_EQ(scene->windowTitle(), "Ondix1 scene");
    for (QToolBar* bar : scene->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            EXPECT_FALSE(hasCyrillic(a->text())) << a->text().toStdString();
    scene->canvas()->repaint();
    EXPECT_TRUE(scene->canvas()->accessibleDescription().startsWith("Time 0,00 s, period 0."))
        << scene->canvas()->accessibleDescription().toStdString();
    // A scenario's panel in the program's language, as its menu item.
    ASSERT_TRUE(form1->setupActions().openScenario(ondix::scenarios().value(9)));
    EXPECT_TRUE(scene->setupPanel()->text().startsWith("A supersonic source: the shock wave\n"));
    EXPECT_FALSE(hasCyrillic(scene->setupPanel()->text()))
        << scene->setupPanel()->text().toStdString();
}

TEST_F(EnglishWindows, MenusAndStatusLineAreEnglish)
{
    const auto form1 = shown(std::make_unique<Form1>());
    QStringList titles;
    for (const QAction* m : form1->menuBar()->actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Experiment", "&Windows", "&Help"}));
    // The menus keep the names the program knows them by.
    ASSERT_NE(form1->menu("Файл"), nullptr);
    EXPECT_EQ(form1->menu("Файл")->title(), "&File");
    EXPECT_EQ(menuTexts(*form1->menu("Файл")),
              (QStringList{"&Open setup…", "&Save setup…", "&Recent setups", "&Clear list",
                           "Save r&eport…", "Save &tables as CSV…", "Save &picture as…", "E&xit"}));
    // The speed's factors in the user's locale (Russian in the tests), then
    // the scenarios by their English titles.
    const QStringList experiment = menuTexts(*form1->menu("Эксперимент"));
    EXPECT_EQ(experiment.mid(0, 12),
              (QStringList{"&Start experiment", "S&top", "&Continue", "&NC0 steps", "Next &period",
                           "Clea&r pictures", "&Animation speed", "&No limit", "×&10",
                           "×1 (&real time)", "×&0,1", "Sc&enarios"}));
    EXPECT_EQ(experiment.value(12), "The default experiment");
    for (const QString& text : experiment)
        EXPECT_FALSE(hasCyrillic(text)) << text.toStdString();
    EXPECT_EQ(menuTexts(*form1->menu("Окна")), (QStringList{"&Scene", "&Results", "Ca&lculator"}));
    // «Справка → Язык», each language by its own name.
    EXPECT_EQ(menuTexts(*form1->menu("Справка")),
              (QStringList{"&About", "&How to use", "&Language", "Русский", "English"}));
    const auto* language = form1->findChild<QMenu*>("languageMenu");
    ASSERT_NE(language, nullptr);
    EXPECT_TRUE(form1->menu("Справка")->actions().contains(language->menuAction()));

    EXPECT_EQ(form1->statusBar()->currentMessage(),
              "Enter the data and press “Start experiment” (F5)");
    form1->findChild<QAbstractButton*>("Command5")->click();
    EXPECT_EQ(form1->statusBar()->currentMessage(), "Pictures cleared");
    // A failed read names the box by its English caption.
    ondixtest::ModalAnswerer answerer;
    form1->findChild<QLineEdit*>("Text9")->setText("x");
    form1->findChild<QAbstractButton*>("Command1")->click();
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, "Enter valid data");
    EXPECT_EQ(form1->statusBar()->currentMessage(), "Enter valid data in the box “step, s”");
}

// The results window after a whole run: its title, tabs, buttons, summary,
// table and plot (its SVG holds the plot's texts) in English.
TEST_F(EnglishWindows, ResultsWindowIsEnglish)
{
    const auto form1 = shown(std::make_unique<Form1>());
    form1->findChild<QLineEdit*>("Text10")->setText("0");
    form1->findChild<QAbstractButton*>("Check1")->click();
    form1->findChild<QAbstractButton*>("Command1")->click();
    ASSERT_EQ(form1->state().lastClosed, lastPeriod);
    form1->openResults();
    ResultsWindow* results = form1->resultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->windowTitle(), "Ondix1 results");
    QStringList tabs;
    for (int i = 0; i < results->tabs()->count(); ++i)
        tabs << results->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Plot", "Table", "Report"}));
    EXPECT_TRUE(results->summary().startsWith(
        "Periods 1–98, Kvaren formula; largest step error |v − v*|/v* = "))
        << results->summary().toStdString();
    for (const QAbstractButton* b : results->findChildren<QAbstractButton*>())
        EXPECT_FALSE(hasCyrillic(b->text()) || hasCyrillic(b->toolTip()))
            << b->text().toStdString();
    for (const QLabel* l : results->findChildren<QLabel*>())
        EXPECT_FALSE(hasCyrillic(l->text())) << l->text().toStdString();
    QBuffer svg;
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    ASSERT_TRUE(results->plot()->writeSvg(svg));
    const QString plot = QString::fromUtf8(svg.data());
    EXPECT_TRUE(plot.contains("Ondix1 results"));
    EXPECT_TRUE(plot.contains("v1 — Kvaren formula"));
    EXPECT_FALSE(hasCyrillic(plot));
}

TEST_F(EnglishWindows, TooltipsAndAccessibleTextsAreEnglish)
{
    const auto form1 = shown(std::make_unique<Form1>());
    const auto form2 = shown(std::make_unique<Form2>());
    const auto form3 = shown(std::make_unique<Form3>(calculatorState));
    int described = 0;
    for (const QWidget* w : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form2.get()),
                             static_cast<QWidget*>(form3.get())}) {
        for (const QWidget* c : w->findChildren<QWidget*>()) {
            const std::string name = c->objectName().toStdString();
            EXPECT_FALSE(hasCyrillic(c->toolTip())) << name << ": " << c->toolTip().toStdString();
            EXPECT_FALSE(hasCyrillic(c->accessibleName())) << name;
            EXPECT_FALSE(hasCyrillic(c->accessibleDescription())) << name;
            described += !c->toolTip().isEmpty();
        }
    }
    // 36 in the main window, 1 in About, 22 in the calculator.
    EXPECT_EQ(described, 59);

    const struct
    {
        const QWidget* window;
        const char* control;
        QString text;
    } cases[] = {
        {form1.get(), "Text9", "dt: the step of model time, s"},
        {form1.get(), "Command2",
         "Stop the experiment after the current step and print the report (Esc)"},
        {form1.get(), "Option2",
         "Retarded formula: angles on the line from the point of emission to the point of "
         "reception"},
        {form2.get(), "Command1", "Close the help (Esc)"},
        {form3.get(), "Text16", "tau: the signal's travel time from the source to the receiver, s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.window->findChild<QWidget*>(c.control)->toolTip(), c.text) << c.control;
    EXPECT_EQ(form1->findChild<QWidget*>("picMain")->accessibleName(), "Report");
    EXPECT_EQ(form1->findChild<QWidget*>("Text21")->accessibleName(), "picture number");
    EXPECT_EQ(form2->findChild<QWidget*>("Text1")->accessibleName(), "Help");
}

// The Alt mnemonics of a set of captions: each caption has one, and no two
// share a key.
void expectOwnMnemonics(const QStringList& captions, const std::string& where)
{
    QMap<QChar, QString> keys;
    for (const QString& caption : captions) {
        const QChar key = ondixtest::mnemonicKey(caption);
        EXPECT_FALSE(key.isNull()) << where << ": " << caption.toStdString();
        EXPECT_FALSE(keys.contains(key))
            << where << ": " << caption.toStdString() << " and " << keys.value(key).toStdString();
        keys.insert(key, caption);
    }
}

TEST(Mnemonics, NoTwoCommandsOrItemsShareAKeyInEitherLanguage)
{
    guiApp();
    for (Language language : {Language::Russian, Language::English}) {
        const LanguageTexts texts(language);
        const std::string where = languageCode(language).toStdString();
        Form1 form1;
        CalculatorState state;
        Form3 form3(state);
        // The main window's commands and the menu bar's titles: Alt reaches them
        // all at once.
        QStringList main;
        for (const QAbstractButton* b : form1.clientArea()->findChildren<QPushButton*>())
            main << b->text();
        ASSERT_EQ(main.size(), 9);
        for (const QAction* m : form1.menuBar()->actions())
            main << m->text();
        expectOwnMnemonics(main, where + " main window");
        // Within a menu, its items and submenus.
        for (const char* name : {"Файл", "Эксперимент", "Окна", "Справка"}) {
            QStringList items;
            for (const QAction* a : form1.menu(name)->actions())
                if (!a->isSeparator()) items << a->text();
            expectOwnMnemonics(items, where + " " + name);
        }
        QStringList speed;
        for (const QAction* a : submenu(*form1.menu("Эксперимент"), "menuSpeed")->actions())
            speed << a->text();
        expectOwnMnemonics(speed, where + " speed");
        QStringList calculator;
        for (const QAbstractButton* b : form3.findChildren<QPushButton*>())
            calculator << b->text();
        ASSERT_EQ(calculator.size(), 2);
        expectOwnMnemonics(calculator, where + " calculator");
    }
}

// The help text's line breaks and the blanks that open each of its lines, the
// layout of its pieces.
QList<std::pair<int, int>> pieceLayout(const QString& text)
{
    QList<std::pair<int, int>> layout; // indent of a line, breaks after it
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int indent = 0;
        while (indent < lines[i].size() && lines[i][indent] == u' ')
            ++indent;
        if (lines[i].isEmpty() && !layout.isEmpty())
            ++layout.last().second;
        else
            layout.append({indent, 1});
    }
    return layout;
}

TEST(EnglishHelpText, KeepsTheLayoutOfItsPieces)
{
    guiApp();
    const QString russian = buildHelpText();
    QString english;
    {
        const LanguageTexts texts(Language::English);
        english = buildHelpText();
    }
    ASSERT_NE(english, russian);
    EXPECT_FALSE(hasCyrillic(english));
    // The same paragraphs, indents and blank lines: 24 pieces, pieces 7 and 8
    // sharing a paragraph, the five formula lines under one another.
    EXPECT_EQ(pieceLayout(english), pieceLayout(russian));
    EXPECT_EQ(pieceLayout(english).size(), 23);
    EXPECT_TRUE(english.endsWith("We wish you successful experiments!"));
    EXPECT_TRUE(english.contains(
        "\r\n\r\n  v1(i) = v0 * [1 - V1 * Cos(Qn1(i)) / Vs] / [1 - V2 * Cos(Qn2(i)) / Vs]\r\n"
        "  v0 - transmitter frequency\r\n"));
}

TEST_F(EnglishWindows, HelpTextNamesTheEnglishCaptions)
{
    // Captions named in the help text in angle brackets, as the windows show them.
    const auto form1 = std::make_unique<Form1>();
    const auto form3 = std::make_unique<Form3>(calculatorState);
    QStringList shown = captionsOf(*form1) + captionsOf(*form3);
    for (QString& caption : shown)
        caption = caption.remove(u'&').trimmed(); // as drawn, without the mnemonic's mark
    const QString help = buildHelpText();
    static const QRegularExpression named(QStringLiteral("<([^<>]+)>"));
    int names = 0;
    for (const QRegularExpressionMatch& m : named.globalMatch(help)) {
        EXPECT_TRUE(shown.contains(m.captured(1))) << m.captured(1).toStdString();
        ++names;
    }
    EXPECT_GT(names, 30);
}

// The language menu over the user's settings in a fresh folder.
class LanguageMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        window = std::make_unique<QWidget>();
        answerer = std::make_unique<ondixtest::ModalAnswerer>();
    }

    QAction* item(const QMenu& menu, const char* name)
    {
        return menu.findChild<QAction*>(QString::fromUtf8(name));
    }

    QTemporaryDir folder;
    // Made once the application is there.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ondixtest::ModalAnswerer> answerer;
};

TEST_F(LanguageMenu, ChecksTheNextStartsLanguageAndStoresAChoice)
{
    QMenu* menu = makeLanguageMenu(window.get());
    EXPECT_EQ(menu->title(), "&Язык");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Русский");
    EXPECT_EQ(menu->actions()[1]->text(), "English");
    // Nothing stored: the tests' Russian locale decides.
    EXPECT_TRUE(item(*menu, "language_ru")->isChecked());
    EXPECT_FALSE(item(*menu, "language_en")->isChecked());

    item(*menu, "language_en")->trigger();
    EXPECT_EQ(storedLanguage(), Language::English);
    EXPECT_TRUE(item(*menu, "language_en")->isChecked());
    EXPECT_FALSE(item(*menu, "language_ru")->isChecked());
    ASSERT_EQ(answerer->boxes.size(), 1);
    EXPECT_EQ(answerer->boxes[0].title, "Ondix1");
    EXPECT_EQ(answerer->boxes[0].text, "Язык окон сменится при следующем запуске программы.");

    // Back to the language the windows speak now: stored, nothing to announce.
    item(*menu, "language_ru")->trigger();
    EXPECT_EQ(storedLanguage(), Language::Russian);
    EXPECT_EQ(answerer->boxes.size(), 1);

    // A menu made later shows the stored choice.
    storeLanguage(Language::English);
    EXPECT_TRUE(item(*makeLanguageMenu(window.get()), "language_en")->isChecked());
}

TEST_F(LanguageMenu, SaysSoWhenTheChoiceCannotBeStored)
{
    // The settings' folder lies under a plain file, so it cannot be made.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
    QMenu* menu = makeLanguageMenu(window.get());
    item(*menu, "language_en")->trigger();
    ASSERT_EQ(answerer->boxes.size(), 1);
    EXPECT_EQ(answerer->boxes[0].text, "Не удалось сохранить выбор языка в настройках.");
    EXPECT_EQ(storedLanguage(), std::nullopt);
}

TEST_F(LanguageMenu, SpeaksTheWindowsLanguage)
{
    const LanguageTexts english(Language::English);
    QMenu* menu = makeLanguageMenu(window.get());
    EXPECT_EQ(menu->title(), "&Language");
    // The language names stay in their own languages.
    EXPECT_EQ(menu->actions()[0]->text(), "Русский");
    item(*menu, "language_ru")->trigger();
    ASSERT_EQ(answerer->boxes.size(), 1);
    EXPECT_EQ(answerer->boxes[0].text,
              "The windows will change their language at the next start of the program.");
    EXPECT_EQ(storedLanguage(), Language::Russian);
}

} // namespace
} // namespace ondix
