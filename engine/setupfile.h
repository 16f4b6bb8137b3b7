#pragma once

#include "engine/experimentstate.h"
#include "engine/inputboxes.h"
#include "engine/limits.h"
#include "engine/periodvalues.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Setup files (.ondix): what the main window's inputs hold, enough to repeat an
// experiment. UTF-8 JSON, {"format": "ondix-setup", "version": 1, ...}.
namespace ondix {

// A setup as the boxes show it: input texts in the user's locale. Whatever is
// absent leaves its control as it is.
struct Setup
{
    QMap<InputBox, QString> inputs; // box -> text
    std::optional<FormulaMode> formula;
    QMap<CheckBox, bool> checks;    // box -> checked
    std::optional<QString> picture; // the text of Text21
    std::optional<QString> title;
    std::optional<QString> description;
    // The period whose close ends a run (isPeriodsValue); absent: lastPeriod.
    std::optional<std::int32_t> periods;
    // Members named "x-..." of the file's top object, each an object that
    // other programs own: kept as read and written back, never interpreted.
    QJsonObject extensions;

    // The setup's formula and check boxes over a choice, as the window shows
    // them: each check box it holds is checked or cleared in turn, so that
    // one it checks clears the other of +К and +Л.
    void applyTo(FormulaChoice& choice) const;

    friend bool operator==(const Setup&, const Setup&) = default;
};

// A setup's `periods`: a whole number from fewestPeriods to lastPeriod (the
// first period's close reports nothing).
inline constexpr std::int32_t fewestPeriods = 2;
bool isPeriodsValue(double value);
// The refusal of a `periods` outside them, for a file, a box or an option.
QString periodsRefusal();

// A setup read, or why not: a short Russian text for a message box.
struct SetupReading
{
    std::optional<Setup> setup;
    QString error; // empty when setup is set
};

// Number texts. A text "is a number" exactly when the engine would read it as
// one in the user's locale (readNumber: QLocale()'s conversion, exponent forms
// and surrounding blanks included, a point also under a decimal comma, no
// group separators, finite values only). A file stores such a text with the
// locale's decimal separator replaced by a point, so its digits and exponent
// stay as written ("1E-3" stays "1E-3"); should that not give plain ASCII that
// reads back to the same double (a locale's own minus sign or digits), the
// value's shortest exact form is stored instead ("1.25e-06"). Any other text
// is stored as it stands.
//
// Box text in QLocale() -> stored text: "86,60254" or "86.60254" under a
// decimal comma gives "86.60254"; "abc" and "1 234,5" stay as they are.
QString storedNumberText(const QString& boxText);
// Stored text -> box text in QLocale(): a stored text that reads as a number
// with a point and no group separators is shown with the locale's decimal
// separator ("86.60254" under a decimal comma gives "86,60254"), or in the
// locale's own form of the value where the locale would not read that back;
// any other text is shown as it stands. So a setup saved under one locale
// opens under another with the same values, and a text that is no number
// comes back as it was (though it may be one in another locale: "1,5" saved
// under a decimal point opens as 1.5 under a decimal comma).
QString boxNumberText(const QString& storedText);

// The file's bytes to a setup. All or nothing: the first problem found is the
// error, and no setup comes back. Refused: bytes that are not UTF-8 (a leading
// byte order mark is allowed) or not JSON, a document that is no object, a
// missing or other "format", a "version" that is not a whole number 1 (a
// larger one with a message of its own), a member of the wrong type, an
// unknown box, check box, formula or member (except "x-..." objects at the top
// level), one input box named both by its control name and its symbol, Check2
// and Check3 both true. An input box is named by its control name ("Text9")
// or its symbol ("dt"). Input texts come back as box texts for QLocale()
// (boxNumberText).
SetupReading readSetup(const QByteArray& bytes);

// The setup as a file: UTF-8 JSON, indented by two blanks, LF line ends,
// members in a fixed order (format, version, title, description, inputs by
// their control names in the order of the boxes, formula, checks, picture,
// periods, then the extensions by name); absent members and empty maps are
// left out. Input texts are stored by storedNumberText. Extensions not named
// "x-..." or not objects are not written.
QByteArray writeSetup(const Setup& setup);

// The formula's name in a file: "shockwave", "retarded", "lorentz".
QString formulaToken(FormulaMode mode);
// The mode of that name, if any.
std::optional<FormulaMode> formulaFromName(const QString& name);

// Saves through a temporary file that replaces the target only when complete,
// so a failed save leaves an existing file as it was. Returns an empty text on
// success, otherwise one message naming the file and the reason. A setup that
// would not open again (Check2 and Check3 both true) is not saved.
QString saveSetupFile(const QString& path, const Setup& setup);

// Reads and checks a file (at most maxSetupFileBytes). The error, if any, is
// one message naming the file and the reason.
SetupReading openSetupFile(const QString& path);

inline constexpr qint64 maxSetupFileBytes = 1024 * 1024;

} // namespace ondix
