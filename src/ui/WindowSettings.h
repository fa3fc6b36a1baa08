#pragma once

class IniHandler;
class OptionsPanel;
class OutputPanel;

// The window's part of the settings file: the options and where the outputs
// go. Read as the window opens, written as it closes.
void LoadWindowSettings(IniHandler& settings, OptionsPanel& options, OutputPanel& output);
void SaveWindowSettings(IniHandler& settings, const OptionsPanel& options, const OutputPanel& output);
