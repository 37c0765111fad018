#pragma once
// fento::State: the program-wide data of one running program. The application owns one
// instance; every test and batch run makes its own. Model functions take it (or the part they
// need) as a parameter; there are no hidden globals.

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "core/model/Grid.h"
#include "core/IndexedArray.h"
#include "core/results/OutputFile.h"
#include "core/ProblemTables.h"
#include "core/results/RunClock.h"

namespace fento {

inline constexpr const char* ProgramVersion = "6.03";

// Solver settings. Defaults are those of a new problem.
struct SolverSettings {
    float RelaxationCoeff = 1.95f;  // 1..2
    int OptStep = 5;                // iterations between relaxation adjustments
    float OptDelta = 0.005f;        // change of the coefficient per adjustment
    float FlowCriterion = 1e-4f;    // heat-balance error limit (fraction)
    float TempCriterion = 1e-4f;    // largest relative temperature change (fraction)
    float InternalFlowSumCriterion = 0.001f;  // W
    int MaxIterations = 100000;
    // The selected steady-state criterion; exactly one is set.
    std::uint8_t StopOnFlows = 1, StopOnTemps = 0, StopOnIterations = 0, StopOnInternalFlowSum = 0;
    double StopTime = 3.1536e7;  // end of a transient run, s
    int OutputStep = 100;        // iterations between set reports in the output file
    int ScreenUpdateIterations = 10;
    int ScreenUpdateCpuSeconds = 5;
    double ScreenUpdateSimInterval = 3600;  // s
    std::uint8_t AnalysisIsSteady = 1;      // 1 steady state, 0 transient

    // Settings that option windows show and the core reads.
    int ScreenUpdateMode = 1;  // display refresh by 0 iterations, 1 CPU time, 2 simulated time
    double NextUpdateTime = 0; // s, next simulated time of a refresh in mode 2
    std::uint8_t OptimizeRelaxation = 1;  // "Optimize during calculation"
    std::uint8_t WriteToFile = 0;         // "Write to file": the output file is written
    int OutputFileAction = 0;             // 0 always rewrite, 1 append
};

// Run state, results of the last sweep or step, and of the last set-flow evaluation.
struct RunState {
    int IterationCount = 0;
    int RunIterations = 0;  // since the run clock started
    double CurrentTime = 0;  // s
    float TimeStep = 0;      // s
    float StableTimeStep = 0;  // s
    std::uint8_t StopCalculation = 0;
    int StopCriterionHits = 0;  // 0..30
    std::uint8_t ReportsEnabled = 0;
    std::uint8_t TimeFunctionUsed = 0;
    int PreparationFailed = 0;
    std::string PreparationFailure;  // why the last preparation failed, when it says; a batch job's reason
    int ComputationalCellCount = 0;
    std::uint8_t LastAnalysisType = 0;  // 0 none, 1 steady state, 2 transient
    std::uint8_t SteadyInProgress = 0, TransientInProgress = 0;
    // CellTemp holds start temperatures placed since a run last began (a preparation or a
    // cell map that could not keep the field): no time has passed on them.
    std::uint8_t StartFieldPlaced = 0;
    // Threads of the solver kernels: 0 the machine's count (or FENTO_THREADS), −1 the serial
    // reference solver, else that many.
    int KernelThreads = 0;

    // Last sweep or step.
    float MaxRelTempChange = 0, MinCellTemp = 0, MaxCellTemp = 0;
    float SumInternalFlow = 0, PrevSumInternalFlow = 0, InternalFlowSumChange = 0;

    // Last set-flow evaluation.
    float NetSetFlow = 0, AbsSetFlowSum = 0, PositiveSetFlow = 0;
    float HeatBalanceError = 0, PrevHeatBalanceError = 0;
    float AccumulatedFlow = 0;
    std::uint8_t SetFlowsAvailable = 0;
    float MeanBCTemp = 0;
    float PointFluxX = 0, PointFluxY = 0, PointFluxZ = 0;  // last point evaluation, W/m²

    // Adaptive relaxation.
    float SorNewDiff = 1, SorOldDiff = 0;
    std::uint8_t SorGoingDown = 0;
    int SetFlowInterval = 0;

    StepReadingState Steps{};
};

// File names of the problem and its companions. Paths are UTF-8.
struct FileNames {
    std::string CurrentFileName = "UNTITLED.DAT";
    std::string OutputFileName = "UNTITLED.OUT";
    std::string TemperatureFileName = "UNTITLED.ijk";
    std::string AuxFileName = "UNTITLED.OU2";
    std::string FunctionFileName;
    std::string RecordFileName;
    std::string MaterialFileName;
    std::string InitialMaterialFile;
    std::string StartDir;
    // The options text last written to or read from the options file, for the changed test.
    std::string OptionSnapshot;
};

// The output file of a run and the run clock. OutFile is open from the start of a run with
// "Write to file" ticked to StopCalcClock.
struct RunOutput {
    OutputFile OutFile;
    RunClock Clock;
};

// Flags shared between subsystems (0/1).
struct SharedFlags {
    std::uint8_t CalculationRunning = 0, InputChanged = 0, ProjectSaved = 1;
    std::uint8_t GeometryUpToDate = 1;
    std::uint8_t TemperaturesValid = 0, TemperaturesFromFile = 0, KeepTemperatures = 0;
    std::uint8_t ResultsAvailable = 0, ErrorLineMarked = 0, DialogOpen = 0;
    std::uint8_t PostDataReady = 0, Post2DDataReady = 0, PostViewReady = 0, Post2DViewReady = 0;
    std::uint8_t PostShownOnce = 0, TempScaleReady = 0, L3DCalculated = 0, AutoMeshRunning = 0;
    std::uint8_t TurboMode = 0;
    std::uint8_t BatchMode = 0, BatchMinimize = 0, BatchNoWait = 0, BatchShowFlows = 0;
    // A batch job without a display: nobody sees its windows, so what the batch window would
    // note goes to the batch log (and standard error) instead, and nothing waits for a person.
    std::uint8_t BatchWithoutDisplay = 0;
    int BatchAutoMesh = 0;
    std::string BatchOutTemperatureFile, BatchRecordFile;
    // Batch run: the temperature field to start from (empty when none); the end time given on
    // the command line is ShellState::BatchStopTime.
    std::string BatchInTemperatureFile;
    // What the output-file viewer shows: 0 nothing chosen, 1 the output file.
    std::uint8_t EditOutMode = 0;
    std::uint8_t DisplayMapReady = 0;
    std::uint8_t DesktopLoaded = 0;
    std::uint8_t DrawingMouseButton = 2;  // 0 left, 1 right, 2 none
    // Main-window menu item "Always reset temperatures when input changes" (ticked at start).
    std::uint8_t AlwaysResetTemperatures = 1;
    // Check box of the automatic-mesh window: start each level from the mean boundary
    // temperature instead of the box start temperatures.
    std::uint8_t UseOldTemperatures = 0;
    // The pre-processor drawing holds objects (kept by the drawing document); without them the
    // model extents follow the typed input.
    std::uint8_t DrawingHasObjects = 0;
    std::uint8_t SetsFormSized = 0;
    // Set only while a MORVA drawing (.Q6P) is read or written: objects use reduced records.
    std::uint8_t Q6PMode = 0;
    std::string SavedStatusText;
};

// Display and export settings kept for the post-processors and exports.
struct DisplaySettings {
    int CutOutMode = 1;  // 1 none, 2 active
    int CutOutCount = 0;  // cut-out boxes of the drawing
    float CutOutXMin = 0, CutOutXMax = 0, CutOutYMin = 0, CutOutYMax = 0, CutOutZMin = 0,
          CutOutZMax = 0;
    int MatlabVolume = 1;
    float MatlabXMin = 0, MatlabXMax = 0, MatlabYMin = 0, MatlabYMax = 0, MatlabZMin = 0,
          MatlabZMax = 0;
    int MatlabExportKind = 0, MatlabCompCells = 0, MatlabInterpolate = 0;
    int PlaneNormal = 1;
    float PlaneCut = 0;
    int PlaneCellIndex = 1;   // cell layer nearest to PlaneCut along PlaneNormal
    int MatlabFaceCount = 0;  // faces written by the present 3-D export
    int IsoPixelStep = 5, IsoLabelStep = 1, IsoLabelDigits = 4, IsoLabelConfig = 100;
    IndexedArray<float, 1, 15> LegendValues{};
    IndexedArray<int, 0, 15> LegendColors{};
    int LegendCount = 1;
    IndexedArray<int, 0, 15> StandardColors{};
};

// The input-data text reader: where it stands in the text, and the options of the main window
// that decide how it treats the text while the user types.
struct InputTextState {
    int InputLineCursor = 1;            // number of the next line to read, from 1
    int InputErrorCount = 0;            // errors reported in the present pass
    std::uint8_t WritingInputText = 0;  // the writer is filling the editor: no validation
    std::uint8_t ValidateOnChange = 1;  // "Validate on change"
    std::uint8_t ValidateAndUpdateGraphicsOnChange = 1;  // "Validate and update graphics on change"
    // The text changed after its last successful validation: the tables are not yet its own.
    std::uint8_t TextAheadOfTables = 0;
};

// The application shell: start-up directories, the main window's program-wide settings and the
// count of unexpected errors.
struct ShellState {
    std::string StartupDirectory;    // the current directory at start-up
    std::string TemplateDirectory;   // folder of TEMPLATE.DAT, with a trailing separator
    std::string MemoryEstimateText;  // e.g. "87 MB": the about box's memory requirement
    std::string ProgramTag = "FENTO";  // first word of the desktop file
    int ExceptionCount = 0;            // unexpected errors caught since start
    std::uint8_t LoadDesktopAtStartup = 1;  // "Load desktop file at start-up"
    std::uint8_t NotifyWhenSolved = 1;      // "Notify when solved"
    std::uint8_t StopRequested = 0;         // the person or a batch job asked a run to stop
    // A batch job's stop signal, as its reason ("Batch job stopped by SIGTERM."): once set, the
    // running calculation stops and no run starts any more. Empty while no signal came.
    std::string StopSignalReason;
    std::uint8_t FirstDisplayPending = 0;   // a steady run refreshes after its first iteration
    std::uint8_t StopCriterionAsked = 0;    // the stop-criterion advice of an automatic mesh was given
    double BatchStopTime = 0;               // s, end time of a transient batch run; 0: not given
    std::uint8_t PrintAbortRequested = 0;   // "Abort" of the printing progress window
};

// The line of the curve along a line, as the project keeps it: the line shown (n > 0 a drawn
// temperature line, 0 the typed line T0), the number of intervals and the typed end points
// x1, y1, z1, x2, y2, z2 (m from the reference point).
struct LineCurveSettings {
    int TempLineNumber = 1;
    int Intervals = 50;  // 10..500 in steps of 10
    std::array<float, 6> ManualEnds{};
};

struct State {
    ProblemTables Problem;
    InputMesh Mesh;
    NumericalGrid Grid;
    SolverSettings Solver;
    RunState Run;
    FileNames Files;
    RunOutput Output;  // output file and run clock
    SharedFlags Flags;
    DisplaySettings Display;
    InputTextState Input;
    ShellState Shell;
    LineCurveSettings LineCurve;
    std::mt19937 Random{std::random_device{}()};  // behind RandomColor

    State();
};

}  // namespace fento
