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
template <typename T> void CreateOne(T*& service)
{
    if (!service)
        service = new T;
}

template <typename T> void DestroyOne(T*& service)
{
    delete service;
    service = nullptr;
}

// The services exist before the toolkit starts.
const bool servicesCreated = (CreateServices(), true);
} // namespace

void CreateServices()
{
    CreateOne(iniHandler);
    CreateOne(verifyPath);
    CreateOne(fileList);
    CreateOne(commandArgs);
    CreateOne(buildCommand);
    CreateOne(runCommand);
}

void DestroyServices()
{
    DestroyOne(runCommand);
    DestroyOne(buildCommand);
    DestroyOne(commandArgs);
    DestroyOne(fileList);
    DestroyOne(verifyPath);
    DestroyOne(iniHandler);
}
