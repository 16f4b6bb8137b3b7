/*
 * Keeps the layout, captions, tooltips and menu titles of the main window as constant tables and
 * hands them out as spans, so that the window can be built by walking rows. The tables are tied
 * together only by object names: a tooltip row belongs to the box or button row with the same
 * name, and nothing checks this at compile time. Captions and tooltips are stored untranslated;
 * QT_TRANSLATE_NOOP only marks them for extraction, so the code that shows them has to translate
 * them in the context ondix::Form1. The opening texts are computed at each call instead, because
 * their numbers depend on the locale.
 */
#include "ui/main/form1controls.h"

#include "engine/inputboxes.h"
#include "engine/numbertext.h"

namespace ondix::form1 {

namespace {

// Layout of the input and output boxes with their labels, in twips. Their
// texts are set apart, since some are numbers written in the user's locale.
const LabelledBoxLayout boxRows[] = {
    {"Text1", 5880, 5160, 735, "Label68", "X1n", 5520, 5160, 375},
    {"Text2", 5880, 5520, 735, "Label69", "X2n", 5520, 5520, 375},
    {"Text5", 5880, 5880, 735, "Label58", "Y1n", 5520, 5880, 495},
    {"Text6", 5880, 6240, 735, "Label1", "Y2n", 5520, 6240, 495},
    {"Text3", 7020, 5160, 735, "Label70", "VX1", 6660, 5160, 375},
    {"Text4", 7020, 5520, 735, "Label71", "VX2", 6660, 5520, 375},
    {"Text7", 7020, 5880, 735, "Label2", "VY1", 6660, 5880, 375},
    {"Text8", 7020, 6240, 735, "Label3", "VY2", 6660, 6240, 375},
    {"Text9", 10800, 6240, 975, "Label4", QT_TRANSLATE_NOOP("ondix::Form1", " шаг, с"), 10200, 6240,
     615},
    {"Text11", 8640, 6600, 735, "Label6",
     QT_TRANSLATE_NOOP("ondix::Form1", "частота передатчика на источнике, Гц"), 5520, 6600, 3015},
    {"Text10", 8880, 7320, 495, "Label5",
     QT_TRANSLATE_NOOP("ondix::Form1", "выводить информацию через NC0 шагов ="), 5520, 7320, 3375},
    {"Text12", 8880, 7680, 1215, "Label7",
     QT_TRANSLATE_NOOP("ondix::Form1", "скорость распространения сигнала, м/с"), 5520, 7680, 3255},
    {"Text19", 10080, 8040, 735, "Label14", QT_TRANSLATE_NOOP("ondix::Form1", "масштаб, м/см"),
     8760, 8040, 1335},
    {"Text21", 11400, 7320, 375, nullptr, nullptr, 0, 0, 0},
    {"Text13", 8160, 5160, 1095, "Label8", "X1=", 7800, 5160, 375},
    {"Text14", 8160, 5520, 1095, "Label9", "X2=", 7800, 5520, 375},
    {"Text15", 8160, 5880, 1095, "Label10", "Y1=", 7800, 5880, 375},
    {"Text16", 8160, 6240, 1095, "Label11", "Y2=", 7800, 6240, 375},
    {"Text20", 7320, 6960, 375, "Label15",
     QT_TRANSLATE_NOOP("ondix::Form1", "№ периода у источника"), 5520, 6960, 1815},
    {"Text17", 8640, 6960, 735, "Label12", QT_TRANSLATE_NOOP("ondix::Form1", "время, с ="), 7800,
     6960, 855},
    {"Text18", 7800, 8040, 855, "Label13",
     QT_TRANSLATE_NOOP("ondix::Form1", "расстояние до приемника, м"), 5520, 8040, 2295},
};

// The commands; '&' marks each one's Alt mnemonic, chosen so that no two
// share a key of the keyboard under either layout, nor with the menus.
const ButtonLayout buttonRows[] = {
    {"Command1", QT_TRANSLATE_NOOP("ondix::Form1", "&Начать эксперимент"), 9360, 5160, 1815},
    {"Command8", QT_TRANSLATE_NOOP("ondix::Form1", "Ab&out"), 9360, 6240, 735},
    {"Command2", QT_TRANSLATE_NOOP("ondix::Form1", "Ос&тановить"), 9420, 6600, 1095},
    {"Command3", QT_TRANSLATE_NOOP("ondix::Form1", "&Продолжить"), 10620, 6600, 1155},
    {"Command4", QT_TRANSLATE_NOOP("ondix::Form1", "NC0 &шагов"), 9420, 6960, 1095},
    {"Command9", QT_TRANSLATE_NOOP("ondix::Form1", "&Калькулятор"), 10620, 6960, 1155},
    {"Command6", QT_TRANSLATE_NOOP("ondix::Form1", "Сох&ранить картинку №"), 9420, 7320, 1935},
    {"Command5", QT_TRANSLATE_NOOP("ondix::Form1", "О&чистить рисунки"), 10200, 7680, 1575},
    {"Command16", QT_TRANSLATE_NOOP("ondix::Form1", "&Выход"), 10920, 8040, 855},
};

// What each box holds and each command does.
const ControlAbout aboutRows[] = {
    {"Text1", QT_TRANSLATE_NOOP("ondix::Form1", "X1n: координата X приемника в момент Tn1(1), м")},
    {"Text2", QT_TRANSLATE_NOOP("ondix::Form1", "X2n: координата X источника в момент 0, м")},
    {"Text5", QT_TRANSLATE_NOOP("ondix::Form1", "Y1n: координата Y приемника в момент Tn1(1), м")},
    {"Text6", QT_TRANSLATE_NOOP("ondix::Form1", "Y2n: координата Y источника в момент 0, м")},
    {"Text3", QT_TRANSLATE_NOOP("ondix::Form1", "VX1: скорость приемника вдоль оси X, м/с")},
    {"Text4", QT_TRANSLATE_NOOP("ondix::Form1", "VX2: скорость источника вдоль оси X, м/с")},
    {"Text7", QT_TRANSLATE_NOOP("ondix::Form1", "VY1: скорость приемника вдоль оси Y, м/с")},
    {"Text8", QT_TRANSLATE_NOOP("ondix::Form1", "VY2: скорость источника вдоль оси Y, м/с")},
    {"Text9", QT_TRANSLATE_NOOP("ondix::Form1", "dt: шаг модельного времени, с")},
    {"Text11", QT_TRANSLATE_NOOP("ondix::Form1", "v0: частота передатчика на источнике, Гц")},
    {"Text10",
     QT_TRANSLATE_NOOP("ondix::Form1", "NC0: через сколько шагов обновлять рисунок и поля вывода")},
    {"Text12", QT_TRANSLATE_NOOP("ondix::Form1", "Vs: скорость распространения сигнала, м/с")},
    {"Text19", QT_TRANSLATE_NOOP("ondix::Form1", "Масштаб рисунка: метров в одном сантиметре")},
    {"Text21",
     QT_TRANSLATE_NOOP("ondix::Form1",
                       "Номер картинки: она сохраняется в файл Ondix<номер>.bmp в текущей папке")},
    {"Text13", QT_TRANSLATE_NOOP("ondix::Form1", "X1: текущая координата X приемника, м")},
    {"Text14", QT_TRANSLATE_NOOP("ondix::Form1", "X2: текущая координата X источника, м")},
    {"Text15", QT_TRANSLATE_NOOP("ondix::Form1", "Y1: текущая координата Y приемника, м")},
    {"Text16", QT_TRANSLATE_NOOP("ondix::Form1", "Y2: текущая координата Y источника, м")},
    {"Text20",
     QT_TRANSLATE_NOOP("ondix::Form1", "k: номер текущего условного периода у источника")},
    {"Text17", QT_TRANSLATE_NOOP("ondix::Form1", "t: модельное время, с")},
    {"Text18",
     QT_TRANSLATE_NOOP("ondix::Form1", "R: расстояние от точки излучения периода до приемника, м")},
    {"Command1",
     QT_TRANSLATE_NOOP("ondix::Form1", "Прочитать данные и начать эксперимент заново (F5)")},
    {"Command2",
     QT_TRANSLATE_NOOP("ondix::Form1",
                       "Остановить эксперимент после текущего шага и вывести отчет (Esc)")},
    {"Command3", QT_TRANSLATE_NOOP("ondix::Form1", "Продолжить остановленный эксперимент (F6)")},
    {"Command4",
     QT_TRANSLATE_NOOP("ondix::Form1", "Сделать NC0 шагов, остановиться и вывести отчет (F7)")},
    {"Command5",
     QT_TRANSLATE_NOOP("ondix::Form1", "Очистить рисунок и отчет и нарисовать сетку заново")},
    {"Command6", QT_TRANSLATE_NOOP("ondix::Form1",
                                   "Сохранить рисунок в файл Ondix<номер>.bmp в текущей папке")},
    {"Command8", QT_TRANSLATE_NOOP("ondix::Form1", "Справка о программе и формулах (F1)")},
    {"Command9", QT_TRANSLATE_NOOP("ondix::Form1", "Калькулятор частоты приема (F9)")},
    {"Command16", QT_TRANSLATE_NOOP("ondix::Form1", "Закрыть все окна программы (Ctrl+Q)")},
    {"Check1",
     QT_TRANSLATE_NOOP("ondix::Form1", "Автоматический режим: без вопроса после каждого периода")},
    {"Option1",
     QT_TRANSLATE_NOOP(
         "ondix::Form1",
         "Формула ударной волны: новый фронт выходит, когда прежний дошел до приемника")},
    {"Check2", QT_TRANSLATE_NOOP("ondix::Form1",
                                 "В режиме ударной волны: угол с запаздыванием и формула Доплера")},
    {"Check3",
     QT_TRANSLATE_NOOP("ondix::Form1", "В режиме ударной волны: формула Доплера в отчете")},
    {"Option3", QT_TRANSLATE_NOOP("ondix::Form1",
                                  "Формула Лоренца: углы по линии между телами в один момент")},
    {"Option2",
     QT_TRANSLATE_NOOP("ondix::Form1",
                       "Формула с запаздыванием: углы по линии от точки излучения к точке приема")},
};

// By the names that menu() and addMenuItem() know them by in any language.
const MenuTitle menuRows[] = {
    {"Файл", QT_TRANSLATE_NOOP("ondix::Form1", "&Файл")},
    {"Эксперимент", QT_TRANSLATE_NOOP("ondix::Form1", "&Эксперимент")},
    {"Окна", QT_TRANSLATE_NOOP("ondix::Form1", "&Окна")},
    {"Справка", QT_TRANSLATE_NOOP("ondix::Form1", "&Справка")},
};

} // namespace

// The span refers to a static array, so it stays valid for the whole run of the program and needs
// no owner. Text21 has null for its label's name and caption, so a reader of the rows must test
// for that before it makes a label. Positions are in twips, 1440 to the inch: 735 comes to 49
// pixels at 96 dpi.
std::span<const LabelledBoxLayout> boxLayout()
{
    return boxRows;
}

// The keys are object names, the same ones that boxRows uses, so a text can be looked up while
// walking the layout. Output boxes other than Text20 get no entry, and a caller has to provide for
// a name that is missing. The hash is built anew at each call; one kept across a change of locale
// would hold numbers written the old way.
QHash<QString, QString> openingTexts()
{
    QHash<QString, QString> texts;
    // Both the key and the text come from the row's box, so an input box added to inputBoxes gets
    // its default here without a change to this function.
    for (const InputBoxRow& row : inputBoxes)
        texts.insert(inputBoxName(row.box), defaultInputText(row.box));
    // Named by a literal that must match the row in boxRows. By the tooltips this number goes into
    // the file name, so 1 leads to Ondix1.bmp.
    texts.insert(QStringLiteral("Text21"), integerText(1));
    texts.insert(outputBoxName(OutputBox::Text20), integerText(0));
    return texts;
}

// A caption is translated together with its '&', so each translation has to keep the mnemonics
// apart as well. The key counts, not the letter: "&Начать" takes the key that types Н in the
// Russian layout and Y in the Latin one, and "Ab&out" takes the key of O, which types Щ. A new
// caption must avoid both letters of every key already taken here and in menuRows.
std::span<const ButtonLayout> buttonLayout()
{
    return buttonRows;
}

// Besides the boxes and buttons laid out above, the rows cover the check boxes and option buttons,
// which have no layout row here. The keys in brackets, such as F5 for Command1, are plain text: a
// shortcut changed where its action is made has to be changed here too. A control added to boxRows
// or buttonRows needs its own row in this table to have a tooltip text.
std::span<const ControlAbout> controlAbout()
{
    return aboutRows;
}

// The name is a lookup key and stays in Russian whatever language is installed; only the caption
// is translated. With "&File" as the translation of "&Файл", the menu is still found as "Файл".
// Changing a name therefore means changing the places that look it up, while a caption can be
// changed freely.
std::span<const MenuTitle> menuTitles()
{
    return menuRows;
}

} // namespace ondix::form1
