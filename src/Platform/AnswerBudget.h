#pragma once

#include <QByteArray>
#include <QString>

// Bounds what a JSON answer costs to hold once parsed. QJsonDocument spends some two hundred bytes on every object
// and array, so an answer under the size cap made of tiny records ([1],[1],... or {"a":1},...) would take half a
// gigabyte to parse, and more again as rows. Past the first kMaxContainers objects and arrays, every further one is
// left out: an array keeps its first items (the rest of it goes), an object keeps its other members. The answer's
// own members are kept even past the budget (a few dozen of them, emptied of what the budget no longer affords), so
// that a status sent after the records still says what the answer is. What is left out is still read to the end and
// checked as the parser would check it, so a broken answer stays broken.
//
// Runs on the reader thread, before the parse; an answer within the budget is handed on as it is.
class AnswerBudget {
public:
    AnswerBudget() = delete;

    // Far beyond any station's page, catalogue or directory, and cheap to hold and to show as rows.
    static constexpr qsizetype kMaxContainers = 20000;

    struct Result {
        QByteArray json; // what to parse: the body itself when within the budget
        // Objects and arrays in the body and, of them, in json; counted only for a body large enough to be over the
        // budget (0 otherwise).
        qsizetype containers = 0;
        qsizetype kept = 0;
        QString error; // set when a body over the budget is no JSON (json is then empty)
        bool trimmed() const { return kept < containers; }
    };

    static Result bound(const QByteArray& body, qsizetype maxContainers = kMaxContainers);
};
