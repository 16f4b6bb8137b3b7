/*
 * Runs a parsed script and turns it into a transcript, output files and an exit status. For an
 * experiment, one state, canvas and host live through all the presses, so each button finds what
 * the last one left; afterwards the state is listed and the tables, canvas and scene are saved as
 * asked. For the calculator, the items either choose a mode or press a button, and the outputs of
 * a press go back into the boxes for the next one.
 */
#include "app/batch/batchrun.h"

#include "drawing/scene.h"
#include "drawing/scenefollow.h"
#include "drawing/scenepicture.h"
#include "engine/experiment.h"
#include "engine/experimentstate.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/safefile.h"

#include <charconv>
#include <initializer_list>
#include <utility>

namespace ondix::batch {

namespace {

// The other two overloads only format their number and end here, so every state line has one
// shape: "state", the name, the value.
void stateLine(Transcript& t, std::string_view name, const std::string& value)
{
    std::string line = "state ";
    line += name;
    line += ' ';
    line += value;
    t.line(line);
}

void stateLine(Transcript& t, std::string_view name, Real value)
{
    stateLine(t, name, cNumber(value.value()));
}

void stateLine(Transcript& t, std::string_view name, std::int32_t value)
{
    stateLine(t, name, std::to_string(value));
}

} // namespace

void writeExperimentState(const ExperimentState& s, Transcript& t)
{
    // A field is read through the accessor that isReal names; integers take the int32 overload and
    // print without going through Real.
    for (const StateField& field : stateFields()) {
        if (field.isReal())
            stateLine(t, field.name, field.real(s));
        else
            stateLine(t, field.name, field.integer(s));
    }
}

void writeCalculatorState(const CalculatorState& c, Transcript& t)
{
    // The order of this list is the order of the lines in the transcript. Each value is taken as a
    // Real, so all of them print in the same format.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, Real>>{{"X1", c.X1},
                                                             {"Y1", c.Y1},
                                                             {"X2", c.X2},
                                                             {"Y2", c.Y2},
                                                             {"R", c.R},
                                                             {"Alfa", c.Alfa},
                                                             {"VX1", c.VX1},
                                                             {"VY1", c.VY1},
                                                             {"VX2", c.VX2},
                                                             {"VY2", c.VY2},
                                                             {"V1", c.V1},
                                                             {"V2", c.V2},
                                                             {"QV1", c.QV1},
                                                             {"QV2", c.QV2},
                                                             {"Qn1", c.Qn1},
                                                             {"Qn2", c.Qn2},
                                                             {"Vs", c.Vs},
                                                             {"v0", c.v0},
                                                             {"v1", c.v1},
                                                             {"dx", c.dx},
                                                             {"dy", c.dy},
                                                             {"a", c.a},
                                                             {"b", c.b},
                                                             {"c", c.c},
                                                             {"root1", c.root1},
                                                             {"root2", c.root2},
                                                             {"tau", c.tau},
                                                             {"Pi", c.Pi},
                                                             {"degPerRad", c.degPerRad}})
        stateLine(t, name, value);
}

// host_ is built from *state_ and canvas_, so both must be declared before it in the class, as
// members are initialised in that order. The host keeps references to the options and the
// transcript, which must therefore outlive the batch.
ExperimentBatch::ExperimentBatch(const ExperimentOptions& options, Transcript& transcript)
    : options_(options), transcript_(transcript), state_(std::make_unique<ExperimentState>()),
      canvas_(canvasWidth, canvasHeight), host_(*state_, canvas_, options, transcript)
{
    // The Load of Form1: constants, then the grid. The report panel is not kept:
    // its prints are recorded in the transcript. A run that draws nothing
    // anyone sees leaves the canvas blank, and needs no fonts.
    state_->setConstants();
    if (runDraws(options_)) DrawGrid(canvas_);
}

void ExperimentBatch::press(RunAction action)
{
    // Restarts the step count, so --stop-after 100 stops each press after its own 100th step. The
    // replies are not rewound: with --answers y, the one Yes goes to the first question of the
    // whole script.
    host_.beginRun();
    switch (action) {
    case RunAction::Start:
        // Written before the engine starts, so that everything the run records stands below its
        // press.
        transcript_.line(std::string_view("press start"));
        StartExperiment(*state_, host_);
        break;
    case RunAction::Continue:
        transcript_.line(std::string_view("press continue"));
        ContinueExperiment(*state_, host_);
        break;
    case RunAction::NC0Steps:
        transcript_.line(std::string_view("press nc0"));
        RunNC0Steps(*state_, host_);
        break;
    }
}

void ExperimentBatch::runActions()
{
    for (RunAction action : options_.actions)
        press(action);
}

CalculatorBatch::CalculatorBatch(const CalculatorOptions& options, Transcript& transcript)
    : options_(options), transcript_(transcript), boxes_(initialCalculatorTexts())
{
    // Loads the state before any item can press a button. The boxes begin with their initial
    // texts, and the given ones replace them, a later one winning.
    LoadCalculator(state_);
    for (const auto& [box, text] : options_.texts)
        boxes_.insert(box, text);
}

// The calculation is already done when this is called, as its outcome is an argument. Outputs are
// written in the order of the outcome, then the message, if there is one.
void CalculatorBatch::record(const QString& press, const CalculatorOutcome& outcome)
{
    transcript_.line(press);
    for (const auto& [box, text] : outcome.outputs) {
        boxes_.insert(box, text); // what later clicks read
        transcript_.line(QStringLiteral("output ") + box + u' ' + text);
    }
    if (!outcome.message.isEmpty())
        transcript_.line(QStringLiteral("message ") + messages::title() + QStringLiteral(": ") +
                         outcome.message);
}

void CalculatorBatch::apply(CalculatorItem item)
{
    // The first four items only set a mode and write nothing; the mode holds until it is changed.
    // "polar,1,cartesian" therefore presses button 1 in the polar form, and the last item affects
    // no press.
    switch (item) {
    case CalculatorItem::Cartesian:
        form_ = CoordinateForm::Cartesian;
        break;
    case CalculatorItem::Polar:
        form_ = CoordinateForm::Polar;
        break;
    case CalculatorItem::Lorentz:
        formula_ = CalculatorFormula::Lorentz;
        break;
    case CalculatorItem::Retarded:
        formula_ = CalculatorFormula::Retarded;
        break;
    case CalculatorItem::Press1:
        record(QStringLiteral("press 1"), SetCoordinates(state_, boxes_, form_));
        break;
    case CalculatorItem::Press2:
        record(QStringLiteral("press 2"), CalculateFrequency(state_, boxes_, formula_));
        break;
    }
}

void CalculatorBatch::runItems()
{
    for (CalculatorItem item : options_.items)
        apply(item);
}

namespace {

// One line on errorOut when an output file was not written; true when it was.
bool reportUnwritten(std::FILE* errorOut, const char* what, const QString& path,
                     const SaveResult& result)
{
    if (result) return true;
    // Without an error stream the line is left out, but false is still returned, so the exit
    // status shows the failure either way.
    if (errorOut)
        std::fprintf(errorOut, "ondix-batch: cannot write %s to %s: %s\n", what,
                     quotedArgument(path).toUtf8().constData(),
                     escapedForMessage(result.reason()).toUtf8().constData());
    return false;
}

// The scene as its window shows it after «Вписать»: the end of the runs with
// the last reported period's frequencies, both bodies and the emission point
// fitted in view.
SaveResult saveScene(const ExperimentBatch& batch, const ExperimentOptions& options)
{
    // modelOf is given the state alone; the frequencies also depend on the formula chosen, so they
    // are filled in separately.
    scene::Model m = scene::modelOf(batch.state());
    m.frequencies = scene::lastFrequencies(batch.state(), options.formula);
    // Fitted to the size of the picture, so --scene-size affects what is in view as well as the
    // number of pixels.
    const QRectF view = scene::fitView(scene::followedPoints(m), QSizeF(options.sceneSize));
    return scene::saveScene(options.sceneFile, options.sceneSize, m, view, {});
}

} // namespace

int runExperimentScript(const ExperimentOptions& options, Transcript& transcript,
                        std::FILE* errorOut)
{
    ExperimentBatch batch(options, transcript);
    batch.runActions();
    if (options.state) writeExperimentState(batch.state(), transcript);
    // Each file is tried even when one before it failed: if the tables cannot be written, the
    // canvas and the scene are still saved, and the status is 1. The && keeps a save from running
    // when its option was not given.
    int status = 0;
    if (!options.tablesFile.isEmpty() &&
        !reportUnwritten(errorOut, "the tables", options.tablesFile,
                         saveFile(options.tablesFile, tablesCsv(batch.state()))))
        status = 1;
    if (!options.canvasFile.isEmpty() &&
        !reportUnwritten(errorOut, "the canvas", options.canvasFile,
                         batch.canvas().SaveBitmap(options.canvasFile)))
        status = 1;
    if (!options.sceneFile.isEmpty() &&
        !reportUnwritten(errorOut, "the scene", options.sceneFile, saveScene(batch, options)))
        status = 1;
    return status;
}

int runCalculatorScript(const CalculatorOptions& options, Transcript& transcript)
{
    CalculatorBatch batch(options, transcript);
    batch.runItems();
    if (options.state) writeCalculatorState(batch.state(), transcript);
    // A calculator script saves no files, so the status is 0 whatever the presses gave, a message
    // included.
    return 0;
}

} // namespace ondix::batch
