#pragma once

#include <vector>

// The window's controls by what they do. Each keeps the id and the window
// name it has always had (Encode is ID_BUTTON6): ControlId and ControlName
// give them, so that the code and the tests speak of roles while the names
// stay fixed.
enum class Control
{
    MainPanel,
    FilesPanel,
    FilesList,
    AddFiles,
    SelectAll,
    Info,
    Clear,
    Remove,
    RemoveAll,
    OptionsPanel,
    BitrateBox,
    BitrateText,
    EncodingBox,
    EncodingChoice,
    ComplexityBox,
    ComplexityChoice,
    FramesizeBox,
    FramesizeChoice,
    DownmixBox,
    DownmixChoice,
    ArtistBox,
    ArtistText,
    TitleBox,
    TitleText,
    ExtraBox,
    ExtraText,
    RateBox,
    RateText,
    GainBox,
    GainText,
    NoDitherBox,
    ForceWavBox,
    Encode,
    Decode,
    OutputPanel,
    OutputChoice,
    OutputFolderButton,
    OutputFolderText,
    KeepSubfoldersBox,
    IfExistsChoice,
    ArgsPanel,
    ArgsText,
    StatusBar // the last
};

long ControlId(Control control);

// The window's menu items, by what they do; each has an id of its own.
enum class MenuItem
{
    AddFolder,
    Quit,
    About,
    Stop,
    ResetOptions // the last
};
long MenuId(MenuItem item);
// "ID_BUTTON6" and the like.
const char* ControlName(Control control);
// Every role, in the order above.
std::vector<Control> AllControls();
