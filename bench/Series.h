#pragma once

// The figures of repeated runs of one measure: printed as their median with the smallest and largest beside it, so
// that a reader sees how much the machine moved while the benchmark ran. Header-only, for the benchmarks and the
// floor programs alike.

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>

class Series {
public:
    void add(double value) { m_values.append(value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    qsizetype size() const { return m_values.size(); }
    double at(qsizetype i) const { return m_values.at(i); }

    double median() const {
        if (m_values.isEmpty())
            return 0;
        QList<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted.at(middle) : (sorted.at(middle - 1) + sorted.at(middle)) / 2;
    }
    double min() const { return m_values.isEmpty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }
    double max() const { return m_values.isEmpty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }

    // "12.3 (11.9-13.0)" with the given number of decimals.
    std::string text(int decimals = 1) const {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.*f (%.*f-%.*f)", decimals, median(), decimals, min(), decimals, max());
        return buffer;
    }

private:
    QList<double> m_values;
};

// --smoke: one short round that shows the benchmark still runs through, as CI runs every benchmark. Its figures are
// printed but its goals are not judged (one round on a busy machine says nothing about them); only a failure of its
// own work (a set-up that failed, a floor that did no work, a screen that did not show) fails it.
inline bool isSmokeRun(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--smoke")
            return true;
    }
    return false;
}

// What a goal line says of its goal: met or not in a full run; in a smoke run, "not judged" whatever the figures.
inline const char* goalVerdict(bool met, bool judged) {
    if (!judged)
        return "not judged";
    return met ? "met" : "NOT met";
}

// The number of runs a benchmark makes: --runs N on its command line, never fewer than `least` (the median of fewer
// says little on a shared machine, seven unless a benchmark says otherwise); one in a smoke run.
inline int runsFromArguments(int argc, char* argv[], int fallback = 9, int least = 7) {
    if (isSmokeRun(argc, argv))
        return 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs")
            return std::max(least, std::atoi(argv[i + 1]));
    }
    return std::max(least, fallback);
}
