#pragma once
// The keys of a disc's control files: what a feature file and the control
// file of the views may hold, and which key of a feature file each page
// action and each text block reads.
#include <QByteArray>
#include <QList>

// Feature file keys.
inline constexpr char kFeatureTitle[] = "*FeatureTitle";
inline constexpr char kFeatureImage[] = "*FeatureImage";
inline constexpr char kFeatureMovie[] = "*FeatureMovie";
inline constexpr char kFeatureURL[] = "*FeatureURL";
inline constexpr char kDemoPath[] = "*Demo Path";
inline constexpr char kPatchesPath[] = "*Patches Path";
inline constexpr char kToolsPath[] = "*Tools Path";
inline constexpr char kMapsGif[] = "*MapsGif";
inline constexpr char kInterviewMoviePath[] = "*InterviewMoviePath";
inline constexpr char kStrategyGif[] = "*StrategyGif";
inline constexpr char kAVMoviePath[] = "*AVMoviePath";
inline constexpr char kNotPreview[] = "*NOTPREVIEW";
inline constexpr char kPreviewMe[] = "*PREVIEWME";

// What the value of a page key names.
enum class PageValue { Picture, Video, Address, LaunchList };
struct PageKey {
    const char *key;
    PageValue value;
};
// The page's eight actions in the order of their buttons (0 demo .. 7 web
// page), each with the key of its value.
inline constexpr PageKey kPageActions[8] = {
    {kDemoPath, PageValue::LaunchList},      {kPatchesPath, PageValue::LaunchList},
    {kToolsPath, PageValue::LaunchList},     {kMapsGif, PageValue::LaunchList},
    {kInterviewMoviePath, PageValue::Video}, {kStrategyGif, PageValue::LaunchList},
    {kAVMoviePath, PageValue::Video},        {kFeatureURL, PageValue::Address},
};
// Every valued key the open page reads: the picture, the feature movie and
// the actions' keys.
QList<PageKey> PageKeys();

// A text block of a feature file: the lines between its begin and end keys.
// `mode` is the name LoadPageText knows it by; an action's block is shown
// only when its begin key's own value is not "*NONE".
struct TextBlock {
    const char *mode;
    const char *beginKey;
    const char *endKey;
};
inline constexpr TextBlock kFeatureText = {"init", "*FeatureTextBegin", "*FeatureTextEnd"};
inline constexpr TextBlock kActionTexts[7] = {
    {"demos", "*DemoTextBegin", "*DemoTextEnd"},
    {"patches", "*PatchesTextBegin", "*PatchesTextEnd"},
    {"tools", "*ToolsTextBegin", "*ToolsTextEnd"},
    {"maps", "*MapsTextBegin", "*MapsTextEnd"},
    {"interviews", "*InterviewsTextBegin", "*InterviewsTextEnd"},
    {"strategy", "*StrategyTextBegin", "*StrategyTextEnd"},
    {"av", "*AVTextBegin", "*AVTextEnd"},
};
// The action text block LoadPageText shows for a mode; none for other modes.
const TextBlock *ActionTextBlock(const QByteArray &mode);

// Every key a feature file may hold.
QList<QByteArray> FeatureFileKeys();

// The sprite table holds this many features; a larger "*spritecount" is
// clamped to it.
inline constexpr int kMaxFeatures = 27;

// Settings file keys: the music and the grid are on when their value is
// "yes".
inline constexpr char kCdMusic[] = "*CDMUSIC";
inline constexpr char kUseGrid[] = "*USEGRID";

// Control file keys: the feature count, the placement methods, and the key
// colour of feature n's sprite pictures ("*xpr" n) and of background sprite
// n ("*bgxpr" n).
inline constexpr char kSpriteCount[] = "*spritecount";
inline constexpr char kXMethod[] = "*xmethod";
inline constexpr char kYMethod[] = "*ymethod";
inline constexpr char kBgYMethod[] = "*bgymethod";
QByteArray XprKey(int n);
QByteArray BgXprKey(int n);
// Every key the control file may hold.
QList<QByteArray> ControlFileKeys();
