#pragma once

#include <string>
#include <vector>

// The program's name and the window system's own options, as argc and argv
// for the toolkit's application object, which keeps both for its whole
// life: keep this object alive as long as that one.
class ToolkitArguments {
public:
    ToolkitArguments(const char* programName, const std::vector<std::string>& options)
        : m_arguments{programName} {
        m_arguments.insert(m_arguments.end(), options.begin(), options.end());
        for (std::string& argument : m_arguments) m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_arguments.size());
    }
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& Argc() { return m_argc; }
    char** Argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
