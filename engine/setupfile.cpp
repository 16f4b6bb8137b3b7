#include "setupfile.h"

#include "numbertext.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace ondix {

namespace {

const QString formatName = QStringLiteral("ondix-setup");
constexpr qint64 fileVersion = 1;

// The first problem of a setup: its Russian text.
struct Refusal
{
    QString reason;
};

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// ---------------------------------------------------------------------------
// Number texts

// A number as the engine reads a box.
bool readsAsBoxNumber(const QString& text, double& value)
{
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
    static const QLocale strictC = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    value = strictC.toDouble(text, &ok);
    return ok && std::isfinite(value);
}

} // namespace

QString storedNumberText(const QString& boxText)
{
    double value = 0;
    if (!readsAsBoxNumber(boxText, value)) return boxText;
    const QLocale locale;
    QString text = boxText;
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    // Plain ASCII, so that any program reads it; Qt would also take a locale's
    // own minus sign or digits.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c < u'\x80'; });
    double back = 0;
    if (ascii && readsAsStoredNumber(text, back) && back == value) return text;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString boxNumberText(const QString& storedText)
{
    double value = 0;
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

const QStringList& setupInputBoxes()
{
    static const QStringList boxes = {
        QStringLiteral("Text1"),  QStringLiteral("Text2"),  QStringLiteral("Text3"),
        QStringLiteral("Text4"),  QStringLiteral("Text5"),  QStringLiteral("Text6"),
        QStringLiteral("Text7"),  QStringLiteral("Text8"),  QStringLiteral("Text9"),
        QStringLiteral("Text10"), QStringLiteral("Text11"), QStringLiteral("Text12"),
        QStringLiteral("Text19")};
    return boxes;
}

const QStringList& setupCheckBoxes()
{
    static const QStringList boxes = {QStringLiteral("Check1"), QStringLiteral("Check2"),
                                      QStringLiteral("Check3")};
    return boxes;
}

QString formulaName(FormulaMode mode)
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

namespace {

// ---------------------------------------------------------------------------
// Reading

QString parseProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("объект не закрыт");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("нет двоеточия после имени");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("массив не закрыт");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("нет запятой между членами");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("текст оборвался на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("недопустимая escape-последовательность");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("недопустимый UTF-8 в строке");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("строка не закрыта");
    case QJsonParseError::MissingObject:
        return QStringLiteral("нет объекта");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("документ слишком велик");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишний текст после объекта");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("ошибка разбора");
}

// "строка L, позиция C" of the character at a byte offset, both counted from 1
// and the column in characters.
QString placeOf(const QByteArray& bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    const QByteArray before = bytes.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("строка %1, позиция %2").arg(line).arg(column);
}

QJsonObject parseObject(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3); // a byte order mark
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    if (utf8.hasError()) throw Refusal{QStringLiteral("текст не в кодировке UTF-8")};
    if (bytes.trimmed().isEmpty()) throw Refusal{QStringLiteral("файл пуст")};
    // Qt's offset stands just after the first character of the text it could
    // not take (at it, for text after the end): the place named is that
    // character's.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Refusal{
            QStringLiteral("не JSON: ") + parseProblem(error.error) + QStringLiteral(" (") +
            placeOf(bytes, error.error == QJsonParseError::GarbageAtEnd ? error.offset
                                                                        : error.offset - 1) +
            u')'};
    if (!document.isObject()) throw Refusal{QStringLiteral("в файле не объект JSON")};
    return document.object();
}

QString typeRefusal(const QString& name, const char* what)
{
    return QStringLiteral("член ") + quoted(name) + QStringLiteral(" должен быть ") +
           QString::fromUtf8(what);
}

QString stringMember(const QString& name, const QJsonValue& value)
{
    if (!value.isString()) throw Refusal{typeRefusal(name, "строкой")};
    return value.toString();
}

QJsonObject objectMember(const QString& name, const QJsonValue& value)
{
    if (!value.isObject()) throw Refusal{typeRefusal(name, "объектом")};
    return value.toObject();
}

void checkFormat(const QJsonObject& top)
{
    const QString name = QStringLiteral("format");
    if (!top.contains(name))
        throw Refusal{QStringLiteral("нет члена \"format\": это не установка")};
    const QString format = stringMember(name, top.value(name));
    if (format != formatName)
        throw Refusal{QStringLiteral("формат ") + quoted(format) + QStringLiteral(" вместо ") +
                      quoted(formatName)};
}

void checkVersion(const QJsonObject& top)
{
    const QString name = QStringLiteral("version");
    if (!top.contains(name)) throw Refusal{QStringLiteral("нет члена \"version\"")};
    const QJsonValue value = top.value(name);
    if (!value.isDouble()) throw Refusal{typeRefusal(name, "числом")};
    // JSON has one kind of number: 1 and 1.0 are the same whole number.
    const qint64 version = value.toInteger(0);
    if (version > fileVersion)
        throw Refusal{QStringLiteral("версия %1 новее этой программы, она читает версию %2")
                          .arg(version)
                          .arg(fileVersion)};
    if (version != fileVersion)
        throw Refusal{QStringLiteral("неверная версия ") +
                      QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
}

void readInputs(const QJsonObject& inputs, Setup& setup)
{
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        if (!setupInputBoxes().contains(it.key()))
            throw Refusal{QStringLiteral("неизвестное поле ввода ") + quoted(it.key())};
        setup.inputs.insert(it.key(), boxNumberText(stringMember(it.key(), it.value())));
    }
}

void readChecks(const QJsonObject& checks, Setup& setup)
{
    for (auto it = checks.begin(); it != checks.end(); ++it) {
        if (!setupCheckBoxes().contains(it.key()))
            throw Refusal{QStringLiteral("неизвестный флажок ") + quoted(it.key())};
        if (!it.value().isBool()) throw Refusal{typeRefusal(it.key(), "true или false")};
        setup.checks.insert(it.key(), it.value().toBool());
    }
    if (setup.checks.value(QStringLiteral("Check2")) &&
        setup.checks.value(QStringLiteral("Check3")))
        throw Refusal{
            QStringLiteral("флажки «+К» (Check2) и «+Л» (Check3) не могут быть отмечены вместе")};
}

FormulaMode formulaOf(const QString& name)
{
    for (FormulaMode mode : {FormulaMode::ShockWave, FormulaMode::Retarded, FormulaMode::Lorentz})
        if (name == formulaName(mode)) return mode;
    throw Refusal{QStringLiteral("неизвестный режим ") + quoted(name)};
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
    else if (name == u"inputs")
        readInputs(objectMember(name, value), setup);
    else if (name == u"checks")
        readChecks(objectMember(name, value), setup);
    else if (name.startsWith(u"x-"))
        setup.extensions.insert(name, objectMember(name, value));
    else
        throw Refusal{QStringLiteral("неизвестный член ") + quoted(name)};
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
    if (items.isEmpty()) return QByteArray() + open + close;
    QByteArray text = QByteArray() + open + '\n';
    for (qsizetype i = 0; i < items.size(); ++i)
        text += blanks(indent + 2) + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return text + blanks(indent) + close;
}

QByteArray valueText(const QJsonValue& value, int indent);

using Members = QList<std::pair<QString, QByteArray>>; // name, value as JSON text

QByteArray objectText(const Members& members, int indent)
{
    QList<QByteArray> items;
    for (const auto& [name, value] : members)
        items.append(valueText(name, 0) + ": " + value);
    return blockText('{', items, '}', indent);
}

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
    return array.mid(1, array.size() - 2);
}

QByteArray jsonString(const QString& text)
{
    return valueText(text, 0);
}

// ---------------------------------------------------------------------------
// Files

QString openProblem(const QString& path, QFile& file)
{
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("это папка, а не файл");
    if (!info.exists()) return QStringLiteral("нет такого файла");
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
        return QStringLiteral("нет доступа к файлу");
    return QStringLiteral("файл не читается");
}

QString fileMessage(const char* what, const QString& path, const QString& reason)
{
    return QString::fromUtf8(what) + QStringLiteral(" «") + QDir::toNativeSeparators(path) +
           QStringLiteral("»: ") + reason;
}

} // namespace

SetupReading readSetup(const QByteArray& bytes)
{
    try {
        const QJsonObject top = parseObject(bytes);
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
    for (const QString& box : setupInputBoxes())
        if (setup.inputs.contains(box))
            inputs.append({box, jsonString(storedNumberText(setup.inputs.value(box)))});
    if (!inputs.isEmpty()) top.append({QStringLiteral("inputs"), objectText(inputs, 2)});

    if (setup.formula)
        top.append({QStringLiteral("formula"), jsonString(formulaName(*setup.formula))});

    Members checks;
    for (const QString& box : setupCheckBoxes())
        if (setup.checks.contains(box))
            checks.append({box, setup.checks.value(box) ? "true" : "false"});
    if (!checks.isEmpty()) top.append({QStringLiteral("checks"), objectText(checks, 2)});

    if (setup.picture) top.append({QStringLiteral("picture"), jsonString(*setup.picture)});

    for (auto it = setup.extensions.begin(); it != setup.extensions.end(); ++it)
        if (it.key().startsWith(u"x-") && it.value().isObject())
            top.append({it.key(), valueText(it.value(), 2)});

    return objectText(top, 0) + '\n';
}

QString saveSetupFile(const QString& path, const Setup& setup)
{
    const char* what = "Не удалось сохранить установку";
    const QByteArray bytes = writeSetup(setup);
    // Only a file that opens again is written.
    if (const SetupReading check = readSetup(bytes); !check.setup)
        return fileMessage(what, path, check.error);
    if (const SaveResult saved = saveFile(path, bytes); !saved) {
        // The commonest reasons in the user's words; the writer's own otherwise.
        const QFileInfo info(path);
        if (info.isDir()) return fileMessage(what, path, QStringLiteral("на этом месте папка"));
        if (!info.absoluteDir().exists())
            return fileMessage(what, path, QStringLiteral("нет такой папки"));
        return fileMessage(what, path, saved.reason());
    }
    return {};
}

SetupReading openSetupFile(const QString& path)
{
    const char* what = "Не удалось открыть установку";
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return {std::nullopt, fileMessage(what, path, openProblem(path, file))};
    // A setup is small; a larger file is some other file, not read whole.
    const QByteArray bytes = file.read(maxSetupFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, fileMessage(what, path, QStringLiteral("ошибка чтения файла"))};
    if (bytes.size() > maxSetupFileBytes)
        return {std::nullopt,
                fileMessage(what, path, QStringLiteral("файл слишком велик для установки"))};
    SetupReading reading = readSetup(bytes);
    if (!reading.setup) reading.error = fileMessage(what, path, reading.error);
    return reading;
}

} // namespace ondix
