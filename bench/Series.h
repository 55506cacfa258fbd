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

// The number of runs a benchmark makes: --runs N on its command line, never fewer than seven (the median of fewer
// says little on a shared machine).
inline int runsFromArguments(int argc, char* argv[], int fallback = 9) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs")
            return std::max(7, std::atoi(argv[i + 1]));
    }
    return std::max(7, fallback);
}
