/*
 * Keeps a name-to-function map, filled during static initialisation by TestMain::add, and a main
 * that runs the entry named by the first argument. The map is a function-local static, so
 * registrations from other files work whatever their initialisation order.
 */
#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestMain::Run>& registry()
{
    static std::map<std::string, TestMain::Run> classes;
    return classes;
}

// "…/tests/tst_codetable.cpp" → "tst_codetable"
std::string testName(const char* path)
{
    std::string name(path);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Cuts from the last dot only, so "a.b.cpp" gives "a.b".
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\nits tests:", program);
    for (const auto& [name, run] : registry())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

bool TestMain::add(const char* path, Run run)
{
    registry()[testName(path)] = run;
    return true;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(argv[0]);
    const auto found = registry().find(argv[1]);
    if (found == registry().end())
        return usage(argv[0]);
    // The class sees the program's name and then its own arguments, as in an executable of its
    // own.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
