#include "engine/setupfile.h"

#include "engine/messagetext.h"
#include "engine/numbertext.h"
#include "engine/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ondix {

namespace {

const QString formatName = QStringLiteral("ondix-setup");
// The reader takes exactly this version and the writer puts it in each file, so raising it alone
// would make checkVersion refuse the files saved before.
constexpr qint64 fileVersion = 1;

// The first problem of a setup: its text, in the language of the installed
// translation (Russian without one).
struct Refusal
{
    QString reason;
};

// A text of this file marked with QT_TRANSLATE_NOOP, translated.
QString text(const char* source)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks: lupdate cannot see a text
    // passed as a variable, so a source that is not marked where it is defined stays untranslated.
    return QCoreApplication::translate("SetupFile", source);
}

// A name or value from the file as a message echoes it: on one line, with no
// terminal escapes of its own.
QString quoted(const QString& name)
{
    return u'"' + escapedForMessage(name) + u'"';
}

// ---------------------------------------------------------------------------
// Number texts

// A number as the engine reads a box.
bool readsAsBoxNumber(const QString& text, double& value)
{
    // When readNumber throws, the assignment has not happened, so value keeps what it held.
    try {
        value = readNumber(text).value();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// A number as a file stores it: a point, no group separators, finite.
bool readsAsStoredNumber(const QString& text, double& value)
{
    // Built once, on the first call. Without RejectGroupSeparator the C locale would take "1,234"
    // as 1234, and a text that is no stored number would change on opening.
    static const QLocale strictC = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    value = strictC.toDouble(text, &ok);
    // The conversion also accepts "inf" and "nan", hence the test for a finite value.
    return ok && std::isfinite(value);
}

} // namespace

QString storedNumberText(const QString& boxText)
{
    double value = 0;
    if (!readsAsBoxNumber(boxText, value)) return boxText;
    // The default locale, the same one that reads the boxes. A text that already has a point under
    // a decimal comma passes through the replacement unchanged.
    const QLocale locale;
    QString text = boxText;
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    // Plain ASCII, so that any program reads it; Qt would also take a locale's
    // own minus sign or digits.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c < u'\x80'; });
    // Both doubles come from parsing, so exact equality is the right test: the file must give back
    // the very value the box had. If it does not, the shortest form that still reads back to that
    // double is stored.
    double back = 0;
    if (ascii && readsAsStoredNumber(text, back) && back == value) return text;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString boxNumberText(const QString& storedText)
{
    double value = 0;
    // "abc" or "1,5" is no stored number and is shown as it stands. Without this return the
    // replacement below would also change points in ordinary text.
    if (!readsAsStoredNumber(storedText, value)) return storedText;
    const QLocale locale;
    QString text = storedText;
    text.replace(u'.', locale.decimalPoint());
    double back = 0;
    if (readsAsBoxNumber(text, back) && back == value) return text;
    // The locale reads only its own form of this number (its own exponent
    // sign, say); some locales cannot read even that, and then the text with
    // the locale's separator is the best there is, as the engine writes it.
    const QString own = locale.toString(value, 'g', QLocale::FloatingPointShortest);
    if (readsAsBoxNumber(own, back) && back == value) return own;
    return text;
}

void Setup::applyTo(FormulaChoice& choice) const
{
    if (formula) choice.mode = *formula;
    for (auto it = checks.begin(); it != checks.end(); ++it)
        choice.setChecked(it.key(), it.value());
}

QString formulaToken(FormulaMode mode)
{
    switch (mode) {
    case FormulaMode::ShockWave:
        return QStringLiteral("shockwave");
    case FormulaMode::Retarded:
        return QStringLiteral("retarded");
    case FormulaMode::Lorentz:
        return QStringLiteral("lorentz");
    }
    return {};
}

std::optional<FormulaMode> formulaFromName(const QString& name)
{
    for (FormulaMode mode : {FormulaMode::ShockWave, FormulaMode::Retarded, FormulaMode::Lorentz})
        if (name == formulaToken(mode)) return mode;
    return std::nullopt;
}

namespace {

// ---------------------------------------------------------------------------
// Reading

QString parseProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QCoreApplication::translate("SetupFile", "объект не закрыт");
    case QJsonParseError::MissingNameSeparator:
        return QCoreApplication::translate("SetupFile", "нет двоеточия после имени");
    case QJsonParseError::UnterminatedArray:
        return QCoreApplication::translate("SetupFile", "массив не закрыт");
    case QJsonParseError::MissingValueSeparator:
        return QCoreApplication::translate("SetupFile", "нет запятой между членами");
    case QJsonParseError::IllegalValue:
        return QCoreApplication::translate("SetupFile", "недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QCoreApplication::translate("SetupFile", "текст оборвался на числе");
    case QJsonParseError::IllegalNumber:
        return QCoreApplication::translate("SetupFile", "недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
        return QCoreApplication::translate("SetupFile", "недопустимая escape-последовательность");
    case QJsonParseError::IllegalUTF8String:
        return QCoreApplication::translate("SetupFile", "недопустимый UTF-8 в строке");
    case QJsonParseError::UnterminatedString:
        return QCoreApplication::translate("SetupFile", "строка не закрыта");
    case QJsonParseError::MissingObject:
        return QCoreApplication::translate("SetupFile", "нет объекта");
    case QJsonParseError::DeepNesting:
        return QCoreApplication::translate("SetupFile", "слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QCoreApplication::translate("SetupFile", "документ слишком велик");
    case QJsonParseError::GarbageAtEnd:
        return QCoreApplication::translate("SetupFile", "лишний текст после объекта");
    case QJsonParseError::NoError:
        // Leaves the switch for the general text below, which also serves an error code that has
        // no case here.
        break;
    }
    return QCoreApplication::translate("SetupFile", "ошибка разбора");
}

// The line and column of the character at a byte offset, both counted from 1
// and the column in characters.
std::pair<qsizetype, qsizetype> placeOf(const QByteArray& bytes, qsizetype offset)
{
    // The caller passes the parser's offset less one, which can be -1.
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    const QByteArray before = bytes.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    // Decoding before counting makes a Cyrillic letter, two bytes in UTF-8, one step of the
    // column.
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return {line, column};
}

// Where a string of valid JSON text that opens at `open` ends: just past its
// closing quote.
qsizetype stringEnd(const QByteArray& json, qsizetype open)
{
    qsizetype i = open + 1;
    while (json[i] != '"')
        i += json[i] == '\\' ? 2 : 1;
    return i + 1;
}

// The value of a string token of valid JSON, quotes included.
QString stringValue(const QByteArray& token)
{
    return QJsonDocument::fromJson('[' + token + ']').array().first().toString();
}

// The first member name that stands twice in one object of valid JSON text,
// if any: Qt keeps the last one silently. Names are compared by their values,
// so "a" and "\u0061" are the same name.
std::optional<QString> repeatedMember(const QByteArray& json)
{
    struct Level
    {
        bool object = false;
        bool nameNext = false;
        QSet<QString> names;
    };
    QList<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        switch (json[i]) {
        case '"': {
            const qsizetype end = stringEnd(json, i);
            if (!levels.isEmpty() && levels.last().nameNext) {
                Level& level = levels.last();
                const QString name = stringValue(json.mid(i, end - i));
                if (level.names.contains(name)) return name;
                level.names.insert(name);
                level.nameNext = false;
            }
            i = end - 1;
            break;
        }
        case '{':
            levels.append(Level{true, true, {}});
            break;
        case '[':
            levels.append(Level{});
            break;
        case '}':
        case ']':
            levels.removeLast();
            break;
        case ',':
            if (levels.last().object) levels.last().nameNext = true;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

QJsonObject parseObject(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3); // a byte order mark
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        throw Refusal{QCoreApplication::translate("SetupFile", "текст не в кодировке UTF-8")};
    if (bytes.trimmed().isEmpty())
        throw Refusal{QCoreApplication::translate("SetupFile", "файл пуст")};
    // Qt's offset stands just after the first character of the text it could
    // not take (at it, for text after the end): the place named is that
    // character's.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const auto [line, column] = placeOf(
            bytes, error.error == QJsonParseError::GarbageAtEnd ? error.offset : error.offset - 1);
        //: %1 is what is wrong ("объект не закрыт"), %2 and %3 where.
        throw Refusal{
            QCoreApplication::translate("SetupFile", "не JSON: %1 (строка %2, позиция %3)")
                .arg(parseProblem(error.error), QString::number(line), QString::number(column))};
    }
    if (!document.isObject())
        throw Refusal{QCoreApplication::translate("SetupFile", "в файле не объект JSON")};
    if (const std::optional<QString> name = repeatedMember(bytes))
        throw Refusal{
            QCoreApplication::translate("SetupFile", "член %1 указан дважды").arg(quoted(*name))};
    return document.object();
}

// A member's refusal for its type, `what` one of the texts below with the
// member's name for %1.
QString typeRefusal(const QString& name, const char* what)
{
    return text(what).arg(quoted(name));
}
// These are only marked here. The translation happens in typeRefusal when an error arises, so the
// translator installed at that moment counts, not the state at program start.
const char* const mustBeString = QT_TRANSLATE_NOOP("SetupFile", "член %1 должен быть строкой");
const char* const mustBeObject = QT_TRANSLATE_NOOP("SetupFile", "член %1 должен быть объектом");
const char* const mustBeNumber = QT_TRANSLATE_NOOP("SetupFile", "член %1 должен быть числом");
const char* const mustBeBoolean =
    QT_TRANSLATE_NOOP("SetupFile", "член %1 должен быть true или false");

// Nothing is converted: a box written as the number 5 instead of "5" is refused, and so is null.
QString stringMember(const QString& name, const QJsonValue& value)
{
    if (!value.isString()) throw Refusal{typeRefusal(name, mustBeString)};
    return value.toString();
}

QJsonObject objectMember(const QString& name, const QJsonValue& value)
{
    if (!value.isObject()) throw Refusal{typeRefusal(name, mustBeObject)};
    return value.toObject();
}

void checkFormat(const QJsonObject& top)
{
    const QString name = QStringLiteral("format");
    if (!top.contains(name))
        throw Refusal{
            QCoreApplication::translate("SetupFile", "нет члена \"format\": это не установка")};
    // The comparison is exact, case included. Passing both texts to one arg call fills the places
    // in a single pass, so a "%2" inside the file's own format text is not taken for a place.
    const QString format = stringMember(name, top.value(name));
    if (format != formatName)
        throw Refusal{QCoreApplication::translate("SetupFile", "формат %1 вместо %2")
                          .arg(quoted(format), quoted(formatName))};
}

void checkVersion(const QJsonObject& top)
{
    const QString name = QStringLiteral("version");
    if (!top.contains(name))
        throw Refusal{QCoreApplication::translate("SetupFile", "нет члена \"version\"")};
    const QJsonValue value = top.value(name);
    // toInteger gives its default, 0, for a number that is not whole. So 2 is reported as newer
    // than this program, while 1.5 becomes 0, passes the first test and ends as a wrong version.
    if (!value.isDouble()) throw Refusal{typeRefusal(name, mustBeNumber)};
    // JSON has one kind of number: 1 and 1.0 are the same whole number.
    const qint64 version = value.toInteger(0);
    if (version > fileVersion)
        throw Refusal{QCoreApplication::translate(
                          "SetupFile", "версия %1 новее этой программы, она читает версию %2")
                          .arg(QString::number(version), QString::number(fileVersion))};
    if (version != fileVersion)
        throw Refusal{
            // Shows the number from the file, not the converted one: for 1.5 the message says 1.5
            // and not 0.
            QCoreApplication::translate("SetupFile", "неверная версия %1")
                .arg(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest))};
}

void readInputs(const QJsonObject& inputs, Setup& setup)
{
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        const std::optional<InputBox> box = inputBoxCalled(it.key());
        if (!box)
            throw Refusal{QCoreApplication::translate("SetupFile", "неизвестное поле ввода %1")
                              .arg(quoted(it.key()))};
        // The file named it by its control name and by its symbol.
        if (setup.inputs.contains(*box))
            throw Refusal{
                QCoreApplication::translate("SetupFile", "поле ввода %1 указано дважды: %2 и %3")
                    .arg(inputBoxName(*box), quoted(inputBoxName(*box)),
                         quoted(inputBoxSymbol(*box)))};
        setup.inputs.insert(*box, boxNumberText(stringMember(it.key(), it.value())));
    }
}

void readChecks(const QJsonObject& checks, Setup& setup)
{
    FormulaChoice asRead;
    for (auto it = checks.begin(); it != checks.end(); ++it) {
        const std::optional<CheckBox> box = checkBoxNamed(it.key());
        if (!box)
            throw Refusal{QCoreApplication::translate("SetupFile", "неизвестный флажок %1")
                              .arg(quoted(it.key()))};
        if (!it.value().isBool()) throw Refusal{typeRefusal(it.key(), mustBeBoolean)};
        setup.checks.insert(*box, it.value().toBool());
        // Each as the file says, without the clearing a click does.
        if (*box == CheckBox::Check2) asRead.check2 = it.value().toBool();
        if (*box == CheckBox::Check3) asRead.check3 = it.value().toBool();
    }
    if (!asRead.consistent())
        throw Refusal{QCoreApplication::translate(
            "SetupFile", "флажки «+К» (Check2) и «+Л» (Check3) не могут быть отмечены вместе")};
}

FormulaMode formulaOf(const QString& name)
{
    if (const std::optional<FormulaMode> mode = formulaFromName(name)) return *mode;
    throw Refusal{
        QCoreApplication::translate("SetupFile", "неизвестный режим %1").arg(quoted(name))};
}

std::int32_t periodsMember(const QString& name, const QJsonValue& value)
{
    if (!value.isDouble()) throw Refusal{typeRefusal(name, mustBeNumber)};
    if (!isPeriodsValue(value.toDouble())) throw Refusal{periodsRefusal()};
    return static_cast<std::int32_t>(value.toDouble());
}

void readMember(const QString& name, const QJsonValue& value, Setup& setup)
{
    if (name == u"format" || name == u"version") return; // checked first
    if (name == u"title")
        setup.title = stringMember(name, value);
    else if (name == u"description")
        setup.description = stringMember(name, value);
    else if (name == u"picture")
        setup.picture = stringMember(name, value);
    else if (name == u"formula")
        setup.formula = formulaOf(stringMember(name, value));
    else if (name == u"periods")
        setup.periods = periodsMember(name, value);
    else if (name == u"inputs")
        readInputs(objectMember(name, value), setup);
    else if (name == u"checks")
        readChecks(objectMember(name, value), setup);
    else if (name.startsWith(u"x-"))
        setup.extensions.insert(name, objectMember(name, value));
    else
        throw Refusal{
            QCoreApplication::translate("SetupFile", "неизвестный член %1").arg(quoted(name))};
}

// ---------------------------------------------------------------------------
// Writing: one member or element a line, two blanks a level, empty ones as {}
// and [].

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// Items one a line between the brackets, indent blanks in from them.
QByteArray blockText(char open, const QList<QByteArray>& items, char close, int indent)
{
    // The empty QByteArray in front makes + join bytes; open + close alone would add two character
    // codes.
    if (items.isEmpty()) return QByteArray() + open + close;
    QByteArray text = QByteArray() + open + '\n';
    // Only an item's first line is indented here; its inner lines must already carry their blanks.
    // The last item gets no comma, since JSON allows none there. Items 1 and 2 between [ and ]
    // with indent 2 stand four blanks in, and the ] two.
    for (qsizetype i = 0; i < items.size(); ++i)
        text += blanks(indent + 2) + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return text + blanks(indent) + close;
}

// Declared ahead because objectText and valueText call each other.
QByteArray valueText(const QJsonValue& value, int indent);

using Members = QList<std::pair<QString, QByteArray>>; // name, value as JSON text

// Names are quoted and escaped here, but values go in as they are, so each must already be
// complete JSON text.
QByteArray objectText(const Members& members, int indent)
{
    QList<QByteArray> items;
    for (const auto& [name, value] : members)
        items.append(valueText(name, 0) + ": " + value);
    return blockText('{', items, '}', indent);
}

// The indent is where the closing bracket goes. The first line gets no blanks, because the caller
// puts it after a name or indents it itself.
QByteArray valueText(const QJsonValue& value, int indent)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        Members members;
        for (auto it = object.begin(); it != object.end(); ++it)
            members.append({it.key(), valueText(it.value(), indent + 2)});
        return objectText(members, indent);
    }
    if (value.isArray()) {
        QList<QByteArray> items;
        for (const QJsonValue& element : value.toArray())
            items.append(valueText(element, indent + 2));
        return blockText('[', items, ']', indent);
    }
    // A string, number, boolean or null as Qt writes it: the text between [ and ].
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // A QJsonDocument holds only an array or an object, hence the wrapping. "[true]" has 6 bytes,
    // and the 4 from position 1 are the value.
    return array.mid(1, array.size() - 2);
}

QByteArray jsonString(const QString& text)
{
    return valueText(text, 0);
}

// ---------------------------------------------------------------------------
// Files

// Why a path that does not lead to a regular file cannot be opened as a
// setup, or nothing when it does. A FIFO or a device is never opened: the open
// or the read could wait for ever.
QString typeProblem(const QString& path)
{
    const FileCheck check = checkFileType(path);
    switch (check.type) {
    case FileType::Regular:
        return {};
    case FileType::Missing:
        return QCoreApplication::translate("SetupFile", "нет такого файла");
    case FileType::Directory:
        return QCoreApplication::translate("SetupFile", "это папка, а не файл");
    case FileType::Fifo:
        return QCoreApplication::translate("SetupFile", "это канал (FIFO), а не файл");
    case FileType::Socket:
        return QCoreApplication::translate("SetupFile", "это сокет, а не файл");
    case FileType::CharacterDevice:
    case FileType::BlockDevice:
        return QCoreApplication::translate("SetupFile", "это устройство, а не файл");
    case FileType::LinkLoop:
        return QCoreApplication::translate("SetupFile", "петля символических ссылок");
    case FileType::Other:
        break;
    case FileType::Unknown:
        if (check.errorNumber == EACCES)
            return QCoreApplication::translate("SetupFile", "нет доступа к файлу");
        break;
    }
    return QCoreApplication::translate("SetupFile", "это не обычный файл");
}

// Opens the file for reading without waiting, should it have become a FIFO
// since it was checked, and only if it still is a regular file.
bool openRegularFile(const QString& path, QFile& file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString openProblem(const QString& path, const QFile& file)
{
    if (file.error() == QFileDevice::PermissionsError || !QFileInfo(path).isReadable())
        return QCoreApplication::translate("SetupFile", "нет доступа к файлу");
    return QCoreApplication::translate("SetupFile", "файл не читается");
}

// One of the two texts below, %1 the file and %2 why.
QString fileMessage(const char* what, const QString& path, const QString& reason)
{
    return text(what).arg(escapedForMessage(QDir::toNativeSeparators(path)), reason);
}
const char* const cannotSave =
    QT_TRANSLATE_NOOP("SetupFile", "Не удалось сохранить установку «%1»: %2");
const char* const cannotOpen =
    QT_TRANSLATE_NOOP("SetupFile", "Не удалось открыть установку «%1»: %2");

} // namespace

bool isPeriodsValue(double value)
{
    return value >= fewestPeriods && value <= lastPeriod && value == std::floor(value);
}

QString periodsRefusal()
{
    return QCoreApplication::translate("SetupFile", "число периодов должно быть целым от %1 до %2")
        .arg(fewestPeriods)
        .arg(lastPeriod);
}

SetupReading readSetup(const QByteArray& bytes)
{
    try {
        const QJsonObject top = parseObject(bytes);
        // Format and version come before the other members, so a foreign or newer file is named as
        // such and not refused for some member unknown here.
        checkFormat(top);
        checkVersion(top);
        Setup setup;
        for (auto it = top.begin(); it != top.end(); ++it)
            readMember(it.key(), it.value(), setup);
        return {setup, {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.reason};
    }
}

QByteArray writeSetup(const Setup& setup)
{
    Members top = {{QStringLiteral("format"), jsonString(formatName)},
                   {QStringLiteral("version"), QByteArray::number(fileVersion)}};
    if (setup.title) top.append({QStringLiteral("title"), jsonString(*setup.title)});
    if (setup.description)
        top.append({QStringLiteral("description"), jsonString(*setup.description)});

    Members inputs;
    for (auto it = setup.inputs.begin(); it != setup.inputs.end(); ++it)
        inputs.append({inputBoxName(it.key()), jsonString(storedNumberText(it.value()))});
    if (!inputs.isEmpty()) top.append({QStringLiteral("inputs"), objectText(inputs, 2)});

    if (setup.formula)
        top.append({QStringLiteral("formula"), jsonString(formulaToken(*setup.formula))});

    Members checks;
    for (auto it = setup.checks.begin(); it != setup.checks.end(); ++it)
        checks.append({checkBoxName(it.key()), it.value() ? "true" : "false"});
    if (!checks.isEmpty()) top.append({QStringLiteral("checks"), objectText(checks, 2)});

    if (setup.picture) top.append({QStringLiteral("picture"), jsonString(*setup.picture)});
    if (setup.periods) top.append({QStringLiteral("periods"), QByteArray::number(*setup.periods)});

    for (auto it = setup.extensions.begin(); it != setup.extensions.end(); ++it)
        if (it.key().startsWith(u"x-") && it.value().isObject())
            top.append({it.key(), valueText(it.value(), 2)});

    return objectText(top, 0) + '\n';
}

QString saveSetupFile(const QString& path, const Setup& setup)
{
    const char* what = cannotSave;
    // The check below reads these very bytes, and a refusal returns before saveFile is called,
    // leaving an existing file untouched.
    const QByteArray bytes = writeSetup(setup);
    // Only a file that opens again is written.
    if (const SetupReading check = readSetup(bytes); !check.setup)
        return fileMessage(what, path, check.error);
    if (const SaveResult saved = saveFile(path, bytes); !saved) {
        // The commonest reasons in the user's words; the writer's own otherwise.
        const QFileInfo info(path);
        // The path is examined only after the save has failed, and only to choose the wording.
        if (info.isDir())
            return fileMessage(what, path,
                               QCoreApplication::translate("SetupFile", "на этом месте папка"));
        if (!info.absoluteDir().exists())
            return fileMessage(what, path,
                               QCoreApplication::translate("SetupFile", "нет такой папки"));
        return fileMessage(what, path, saved.reason());
    }
    return {};
}

SetupReading openSetupFile(const QString& path)
{
    const char* what = cannotOpen;
    // The scenarios built into the program are resources, which QFile opens.
    const bool resource = path.startsWith(u':');
    if (const QString problem = resource ? QString() : typeProblem(path); !problem.isEmpty())
        return {std::nullopt, fileMessage(what, path, problem)};
    QFile file(path);
    if (resource ? !file.open(QIODevice::ReadOnly) : !openRegularFile(path, file))
        return {std::nullopt, fileMessage(what, path, openProblem(path, file))};
    // A setup is small; a larger file is some other file, not read whole.
    const QByteArray bytes = file.read(maxSetupFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt,
                fileMessage(what, path,
                            QCoreApplication::translate("SetupFile", "ошибка чтения файла"))};
    if (bytes.size() > maxSetupFileBytes)
        return {std::nullopt, fileMessage(what, path,
                                          QCoreApplication::translate(
                                              "SetupFile", "файл слишком велик для установки"))};
    SetupReading reading = readSetup(bytes);
    if (!reading.setup) reading.error = fileMessage(what, path, reading.error);
    return reading;
}

} // namespace ondix
