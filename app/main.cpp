/*
 * Turns the command line into RunnerOptions, then either answers a query on stdout or hands over
 * to app::Run, whose result becomes the exit code. Arguments that do not parse end the program
 * with 2.
 */
#include <iostream>

#include "Runner.h"
#include "engine/content/ComponentRegistry.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::RunnerOptions options;
    std::string error;
    if (!app::ParseArgs(args, &options, &error)) {
        std::cerr << "citypatrol: " << error << "\n" << "Run with --help for every flag.\n";
        return 2;
    }
    // Tested first, so help wins when several of these options are set.
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << app::VersionText() << "\n";
        return 0;
    }
    if (options.listComponents) {
        // Every type registered by the static initialisers linked into this executable.
        for (const std::string& name : engine::ComponentRegistry::Instance().Names()) std::cout << name << "\n";
        return 0;
    }
    return app::Run(options);
}
