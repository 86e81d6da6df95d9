#include "core/QKParallelJobs.h"

#include <exception>
#include <system_error>
#include <thread>

void RunParallelJobs(const std::vector<std::function<void()>>& Jobs)
{
    if (Jobs.empty())
        return;
    std::vector<std::exception_ptr> Errors(Jobs.size());
    auto Run = [&](size_t I) {
        try {
            Jobs[I]();
        } catch (...) {
            Errors[I] = std::current_exception();
        }
    };
    std::vector<std::thread> Threads;
    Threads.reserve(Jobs.size() - 1);
    for (size_t I = 1; I < Jobs.size(); ++I) {
        try {
            Threads.emplace_back(Run, I);
        } catch (const std::system_error&) {
            Run(I); // no thread to be had: run it here
        }
    }
    Run(0);
    for (std::thread& T : Threads)
        T.join();
    for (const std::exception_ptr& E : Errors)
        if (E)
            std::rethrow_exception(E);
}
