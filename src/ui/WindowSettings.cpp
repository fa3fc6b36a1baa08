/*
 * Carries the options and output rules between their panels and the settings: the ini file is read
 * before the panels are filled, and written after both have stored their values.
 */
#include "ui/WindowSettings.h"

#include "base/SettingsKeys.h"
#include "command/OutputRules.h"
#include "settings/IniHandler.h"
#include "ui/OptionsPanel.h"
#include "ui/OutputPanel.h"

void LoadWindowSettings(IniHandler& settings, OptionsPanel& options, OutputPanel& output)
{
    settings.Load(kIniFile);
    options.Restore(settings);
    output.SetRules(OutputRules::FromSettings(settings));
}

void SaveWindowSettings(IniHandler& settings, const OptionsPanel& options, const OutputPanel& output)
{
    options.Remember(settings);
    output.Rules().Store(settings);
    settings.Save(kIniFile);
}
