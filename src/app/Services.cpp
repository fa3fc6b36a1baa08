/*
 * Owns the shared objects through global pointers, null before creation and again after
 * destruction, so that either function may be called twice in a row without effect.
 */
#include "app/Services.h"

#include "command/BuildCommand.h"
#include "command/CommandArgs.h"
#include "command/VerifyPath.h"
#include "files/FileList.h"
#include "run/RunCommand.h"
#include "settings/IniHandler.h"

IniHandler* iniHandler = nullptr;
VerifyPath* verifyPath = nullptr;
FileList* fileList = nullptr;
CommandArgs* commandArgs = nullptr;
BuildCommand* buildCommand = nullptr;
RunCommand* runCommand = nullptr;

namespace
{
template <typename T, typename... Uses> void CreateOne(T*& service, Uses&... uses)
{
    if (!service)
        service = new T(uses...);
}

template <typename T> void DestroyOne(T*& service)
{
    delete service;
    service = nullptr;
}
} // namespace

void CreateServices()
{
    CreateOne(iniHandler);
    // Dereferences iniHandler, which must exist by now; buildCommand below needs commandArgs as
    // well.
    CreateOne(verifyPath, *iniHandler);
    CreateOne(fileList);
    CreateOne(commandArgs);
    CreateOne(buildCommand, *iniHandler, *commandArgs);
    CreateOne(runCommand);
}

void DestroyServices()
{
    // Objects built from others go before the ones they were given.
    DestroyOne(runCommand);
    DestroyOne(buildCommand);
    DestroyOne(commandArgs);
    DestroyOne(fileList);
    DestroyOne(verifyPath);
    DestroyOne(iniHandler);
}
