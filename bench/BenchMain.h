#pragma once
// What the benchmark programs share: a Qt application (offscreen unless told otherwise) and a
// reporter that prints, after the usual table, each measured time as a ratio to another one
// measured in the same run — for wall time and for processor time (the steadier figure on a
// busy machine).
#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string of;  // benchmark name (without its arguments)
        std::string to;
        std::string label;
    };

    // The given ratios, under a heading.
    RatioReporter(std::string heading, std::vector<Ratio> ratios)
        : m_heading(std::move(heading))
        , m_ratios(std::move(ratios))
    {
    }
    // Every benchmark as a ratio to the baseline.
    static RatioReporter EveryTo(std::string baseline, std::string heading)
    {
        RatioReporter reporter(std::move(heading), {});
        reporter.m_baseline = std::move(baseline);
        return reporter;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) {
                const std::string name = run.benchmark_name();
                const std::string key = name.substr(0, name.find('/'));
                if (!m_time.count(key))
                    m_order.push_back(key);
                m_time[key] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::vector<Ratio> ratios = m_ratios;
        if (!m_baseline.empty())
            for (const std::string& name : m_order)
                ratios.push_back({name, m_baseline, name});
        std::printf("\n%s\n  %-58s %8s %8s\n", m_heading.c_str(), "", "wall", "cpu");
        for (const Ratio& r : ratios) {
            const auto of = m_time.find(r.of);
            const auto to = m_time.find(r.to);
            if (of == m_time.end() || to == m_time.end() || to->second.real <= 0 || to->second.cpu <= 0)
                continue;
            std::printf("  %-58s %8.3f %8.3f\n", r.label.c_str(), of->second.real / to->second.real,
                        of->second.cpu / to->second.cpu);
        }
    }

private:
    struct Times {
        double real;
        double cpu;
    };
    std::string m_heading;
    std::vector<Ratio> m_ratios;
    std::string m_baseline;
    std::vector<std::string> m_order;
    std::map<std::string, Times> m_time;
};

// The main of a benchmark program.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
