#pragma once

// Which of a tool's two output channels is kept; the other is read and
// dropped so the tool never blocks on it.
enum class ToolChannel
{
    StandardOutput,
    StandardError
};
