/*
 * Turns a constant table of Russian headings and paragraphs into one translated HTML page and
 * shows it in a text browser. The table holds only marked source literals; page() looks each of
 * them up through escaped() when it runs, and the constructor hands the result to the browser. The
 * page is therefore in the language whose translator is installed at that moment, and a window
 * already made keeps the text it was given.
 */
#include "ui/about/howto.h"

#include "ui/common/appicon.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ondix {

namespace {

// Holds source texts, not translations: the pointers refer to string literals, so nothing here is
// owned or freed.
struct Section
{
    const char* heading;
    // Room for four paragraphs. Slots without an initializer are null, as is the explicit nullptr
    // that ends the shorter lists, so a reader must test each pointer. "Сцена" fills all four
    // slots; a fifth paragraph would need a larger array.
    const char* paragraphs[4];
};

// The order here is the order on the page. QT_TRANSLATE_NOOP only marks a literal for lupdate and
// leaves it unchanged, so the table needs no translator when it is initialized. Its context must
// stay the one escaped() passes, or the lookup finds nothing and the Russian shows. Adjacent
// literals join into one message, so editing any piece changes the key by which the whole
// paragraph's translation is found.
const Section sections[] = {
    {QT_TRANSLATE_NOOP("ondix::HowToWindow", "Первый эксперимент"),
     {QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Поля главного окна уже заполнены: источник идет вдоль оси X со "
                        "скоростью 10 м/с, приемник — на 50 м выше со скоростью 6 м/с. Нажмите "
                        "«Начать эксперимент» (F5) и смотрите в окно «Сцена Ondix1»."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "После каждого условного периода программа спрашивает, продолжать ли "
                        "эксперимент. Флажок «Auto» убирает вопрос. «Остановить» (Esc) кончает "
                        "эксперимент и выводит отчет; «Продолжить» (F6) идет дальше."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Скорость анимации выбирается в меню «Эксперимент → Скорость "
                        "анимации»: «×1» — модельное время идет как настоящее, «Без "
                        "ограничения» — так быстро, как может компьютер."),
      nullptr}},
    {QT_TRANSLATE_NOOP("ondix::HowToWindow", "Сцена"),
     {QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Сцена (Окна → Сцена, Ctrl+E) показывает весь эксперимент в метрах: "
                        "источник (красный круг) и приемник (синий квадрат) со стрелками "
                        "скоростей, фронты сигнала и точки, где фронты встретили приемник, с "
                        "номерами периодов. Подписаны последние три периода."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Пока включено «Следить», сцена сама держит оба тела в виду. Колесо "
                        "мыши меняет масштаб, перетаскивание фона сдвигает вид (слежение "
                        "выключается), «Вписать» (клавиша 0 или двойной щелчок) возвращает его."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Когда эксперимент не идет, тела и концы стрелок можно перетаскивать "
                        "мышью: программа пишет в поля главного окна значения, которые ставят "
                        "тело туда, куда его отпустили, и «Начать эксперимент» запускает то, "
                        "что показывает сцена."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "«Следующий период» (F8) доводит эксперимент до закрытия следующего "
                        "периода. В поле «до периода» можно задать период от 2 до 99, на "
                        "котором эксперимент кончится с отчетом. «Все фронты передатчика» "
                        "рисует и фронты между условными периодами: видны сжатие фронтов "
                        "перед источником и конус Маха сверхзвукового источника.")}},
    {QT_TRANSLATE_NOOP("ondix::HowToWindow", "Окно результатов"),
     {QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Окна → Результаты (Ctrl+R): график наблюдаемой и рассчитанной частот "
                        "по периодам, таблица значений каждого периода и отчет последнего "
                        "запуска. Их можно сохранить: отчет текстом, таблицы в CSV, график в "
                        "PNG или SVG."),
      nullptr}},
    {QT_TRANSLATE_NOOP("ondix::HowToWindow", "Сценарии и установки"),
     {QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Эксперимент → Сценарии: готовые опыты — приближение и удаление тел, "
                        "пересечение луча зрения, пролет, сверхзвуковой источник. Название и "
                        "описание сценария стоят над сценой; описание говорит, на что смотреть."),
      QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "Файл → Сохранить установку… сохраняет поля, формулу, флажки и номер "
                        "последнего периода в файл .ondix с названием и описанием; Файл → "
                        "Открыть установку… открывает его снова. Файл можно и перетащить на "
                        "главное окно."),
      nullptr}},
    {QT_TRANSLATE_NOOP("ondix::HowToWindow", "Клавиши"),
     {QT_TRANSLATE_NOOP("ondix::HowToWindow",
                        "F5 — начать эксперимент, Esc — остановить, F6 — продолжить, F7 — NC0 "
                        "шагов, F8 — следующий период, F9 — калькулятор, F1 — справка о "
                        "программе, Ctrl+E — сцена, Ctrl+R — результаты, Ctrl+Q — выход. В "
                        "сцене: 0 — вписать, Ctrl+S — сохранить сцену."),
      nullptr}},
};

// Translates first and escapes second. The catalogue is keyed by the plain source text, so
// escaping earlier could miss the entry, and a translation may itself contain an ampersand or
// angle bracket that must show as a character. Without a translation, translate returns the source
// text.
QString escaped(const char* text)
{
    return QCoreApplication::translate("ondix::HowToWindow", text).toHtmlEscaped();
}

} // namespace

QString HowToWindow::page()
{
    QString html = QStringLiteral("<html><body>");
    // The title needs its own mark because escaped() receives a plain pointer, from which lupdate
    // can't read the text. Context and text equal those of the window title's tr(), so one
    // catalogue entry serves both.
    html += QStringLiteral("<h2>") +
            escaped(QT_TRANSLATE_NOOP("ondix::HowToWindow", "Как пользоваться Ondix1")) +
            QStringLiteral("</h2>");
    for (const Section& s : sections) {
        html += QStringLiteral("<h3>") + escaped(s.heading) + QStringLiteral("</h3>");
        // Visits all four slots and skips the null ones: "Окно результатов" gives a heading and
        // one paragraph, with three slots passed over. The five sections together give eleven
        // paragraphs.
        for (const char* p : s.paragraphs)
            if (p) html += QStringLiteral("<p>") + escaped(p) + QStringLiteral("</p>");
    }
    return html + QStringLiteral("</body></html>");
}

HowToWindow::HowToWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HowToWindow"));
    setWindowTitle(tr("Как пользоваться Ondix1"));
    setWindowIcon(appIcon());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("howTo"));
    // The translated page is fixed here; a translator installed later does not change it.
    browser_->setHtml(page());
    auto* layout = new QVBoxLayout(this);
    // Without margins the browser fills the whole window and follows its size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Only the opening size: unlike a fixed size, it lets the user enlarge the window, and the
    // text wraps anew.
    resize(640, 560);
}

} // namespace ondix
