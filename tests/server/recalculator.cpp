// A second session for the tests of shared work: connects to the private
// server as a user and recalculates the organisation there, pausing inside
// its transaction, just before it commits, so that the test can act while
// the recalculation is under way (edit from another session, kill it).
//
//   recalculator DATABASE USER PASSWORD PAUSE_MS

#include "engine/engine.h"
#include "store/ServerOrganisation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: recalculator DATABASE USER PASSWORD PAUSE_MS\n");
        return 2;
    }
    try {
        ServerOrganisation server(std::make_unique<ServerConnection>(
            ServerAddress{ZHILMER_TEST_SERVER, {}, argv[1], argv[2]}, argv[3]));
        const int pause = std::atoi(argv[4]);
        server.recalculate(
            [](const model::Organisation& o) {
                return engine::calculatedResults(o, engine::calculate(o));
            },
            {"01.01.2013 00:00:00", "Пересчитаны все работы во всех объектах"},
            [&](int done, int total) {
                if (done == total) {
                    std::printf("writing\n");
                    std::fflush(stdout);
                    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                }
            });
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("done\n");
    return 0;
}
