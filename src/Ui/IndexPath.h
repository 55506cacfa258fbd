#pragma once

#include <QHashFunctions>
#include <QMetaType>

// A row of a table: its section and its row inside the section.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    friend bool operator==(const IndexPath& a, const IndexPath& b) = default;
    friend auto operator<=>(const IndexPath& a, const IndexPath& b) = default;
};

inline size_t qHash(const IndexPath& indexPath, size_t seed = 0) {
    return qHashMulti(seed, indexPath.section, indexPath.row);
}

Q_DECLARE_METATYPE(IndexPath)
