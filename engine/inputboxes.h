#pragma once

#include "engine/experimentstate.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The main window's boxes as the engine knows them: one table of the thirteen
// input boxes, and the names of the output boxes, the check boxes and the
// replies of a question. Every list of input boxes in the program (the
// reading order of a start, the defaults, a setup file's members, the batch
// runner's names, the scene's boxes, the window's widgets) comes from the
// table below.
namespace ondix {

// The input boxes, in the order of their control names (a setup file's order).
enum class InputBox {
    Text1,
    Text2,
    Text3,
    Text4,
    Text5,
    Text6,
    Text7,
    Text8,
    Text9,
    Text10,
    Text11,
    Text12,
    Text19
};
inline constexpr std::size_t inputBoxCount = 13;

// The boxes the engine writes and nothing reads back.
enum class OutputBox { Text13, Text14, Text15, Text16, Text17, Text18, Text20 };
inline constexpr std::size_t outputBoxCount = 7;

// The check boxes: Auto, +К and +Л.
enum class CheckBox { Check1, Check2, Check3 };
inline constexpr std::size_t checkBoxCount = 3;

// The reply of a Yes/No question, with the codes a transcript prints.
enum class Reply { Yes = 6, No = 7 };
inline constexpr std::int32_t replyCode(Reply reply)
{
    return static_cast<std::int32_t>(reply);
}

// How the start reads a box: a number, a number above zero, or an integer.
enum class Reading { Number, Positive, Integer };

// One input box: its control name, the symbol its caption or tooltip shows,
// the state field it feeds (a Real, or NC0 for the integer), its default (a
// number written in the user's locale, or a text that reads in every locale),
// how it is read, and its place in the reading order of a start (from 0).
struct InputBoxRow
{
    InputBox box;
    const char* name;
    const char* symbol;
    Real ExperimentState::*number; // nullptr for the integer box
    double defaultValue;
    const char* defaultText; // nullptr: defaultValue in the user's locale
    Reading reading;
    int readingPlace;
};

// A step, a signal speed or a transmitter frequency of zero or less is no
// experiment: with dt <= 0 time never advances and the run never ends, with
// Vs <= 0 no front ever grows. The step's default keeps its exponent form,
// which reads in every locale.
inline constexpr std::array<InputBoxRow, inputBoxCount> inputBoxes = {{
    {InputBox::Text1, "Text1", "X1n", &ExperimentState::X1, 86.60254, nullptr, Reading::Number, 0},
    {InputBox::Text2, "Text2", "X2n", &ExperimentState::X2, 0, nullptr, Reading::Number, 4},
    {InputBox::Text3, "Text3", "VX1", &ExperimentState::VX1, 6, nullptr, Reading::Number, 2},
    {InputBox::Text4, "Text4", "VX2", &ExperimentState::VX2, 10, nullptr, Reading::Number, 6},
    {InputBox::Text5, "Text5", "Y1n", &ExperimentState::Y1, 50, nullptr, Reading::Number, 1},
    {InputBox::Text6, "Text6", "Y2n", &ExperimentState::Y2, 0, nullptr, Reading::Number, 5},
    {InputBox::Text7, "Text7", "VY1", &ExperimentState::VY1, 0, nullptr, Reading::Number, 3},
    {InputBox::Text8, "Text8", "VY2", &ExperimentState::VY2, 0, nullptr, Reading::Number, 7},
    {InputBox::Text9, "Text9", "dt", &ExperimentState::dt, 1E-3, "1E-3", Reading::Positive, 8},
    {InputBox::Text10, "Text10", "NC0", nullptr, 20, nullptr, Reading::Integer, 12},
    {InputBox::Text11, "Text11", "v0", &ExperimentState::v0, 0.2, nullptr, Reading::Positive, 11},
    {InputBox::Text12, "Text12", "Vs", &ExperimentState::Vs, 20, nullptr, Reading::Positive, 10},
    {InputBox::Text19, "Text19", "scale", &ExperimentState::scale, 5, nullptr, Reading::Number, 9},
}};

// Each row stands at its box's place, the integer box alone has no Real
// field, and the reading places are a permutation of 0..12.
static_assert([] {
    std::array<bool, inputBoxCount> placed{};
    for (std::size_t i = 0; i < inputBoxCount; ++i) {
        const InputBoxRow& row = inputBoxes[i];
        if (static_cast<std::size_t>(row.box) != i) return false;
        if ((row.reading == Reading::Integer) != (row.number == nullptr)) return false;
        if (row.readingPlace < 0 || row.readingPlace >= int(inputBoxCount)) return false;
        if (placed[std::size_t(row.readingPlace)]) return false;
        placed[std::size_t(row.readingPlace)] = true;
    }
    return true;
}());

inline constexpr const InputBoxRow& inputBox(InputBox box)
{
    return inputBoxes[static_cast<std::size_t>(box)];
}

// The rows in the order a start reads them.
inline constexpr std::array<InputBox, inputBoxCount> inputReadingOrder = [] {
    std::array<InputBox, inputBoxCount> order{};
    for (const InputBoxRow& row : inputBoxes)
        order[static_cast<std::size_t>(row.readingPlace)] = row.box;
    return order;
}();

// The control name of a box ("Text1"), and its symbol ("X1n").
QString inputBoxName(InputBox box);
QString inputBoxSymbol(InputBox box);
// The box of a control name; nothing for any other text.
std::optional<InputBox> inputBoxNamed(const QString& name);
// The box of a control name or of a symbol; nothing for any other text.
std::optional<InputBox> inputBoxCalled(const QString& nameOrSymbol);
// The default text of a box, in the user's locale of the moment.
QString defaultInputText(InputBox box);

QString outputBoxName(OutputBox box);
inline constexpr std::array<OutputBox, outputBoxCount> outputBoxes = {
    OutputBox::Text13, OutputBox::Text14, OutputBox::Text15, OutputBox::Text16,
    OutputBox::Text17, OutputBox::Text18, OutputBox::Text20};

QString checkBoxName(CheckBox box);
inline constexpr std::array<CheckBox, checkBoxCount> checkBoxes = {
    CheckBox::Check1, CheckBox::Check2, CheckBox::Check3};
std::optional<CheckBox> checkBoxNamed(const QString& name);

// A text for each input box, by box.
class InputTexts
{
public:
    QString& operator[](InputBox box) { return texts_[static_cast<std::size_t>(box)]; }
    const QString& operator[](InputBox box) const { return texts_[static_cast<std::size_t>(box)]; }

    friend bool operator==(const InputTexts&, const InputTexts&) = default;

private:
    std::array<QString, inputBoxCount> texts_;
};

// Every box's default text (defaultInputText).
InputTexts defaultInputTexts();

} // namespace ondix
