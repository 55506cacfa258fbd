#pragma once

#include "Request/Answer.h"
#include "Request/RequestCompletion.h"
#include "Tools/LatestOnly.h"

#include <QJsonObject>
#include <QString>

#include <any>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;

// The one way a screen handles a station's answer: "on success do this, otherwise show Msg".
//
//   Request::UpdatePasswordWithCustomerID(id, oldPassword, newPassword,
//       AnswerHandler(this)
//           .always([this] { m_submitting = false; })
//           .onSuccess([this](const QJsonObject& answer) { showDone(); }));
//
// Outcomes, in this order of the hooks:
// - always: first, in every outcome that is handled;
// - success (Status.Code is "success"): onSuccess with the answer;
// - refusal (another Code) or an empty body: Msg in an alert with "确定" (nothing with silentRefusal(), the
//   noAnswerText for an empty body when one is set), then onRefused, then otherwise;
// - transport failure: the request client has already shown the network alert; onFailure, then otherwise.
// With latestOnly(token) the answer is dropped entirely (no hook runs) once a newer ticket of that token was taken.
// When the context object has gone, nothing runs (but see speaksAfterClose).
//
// A large answer is converted away from the GUI thread with onSuccess(read, block): read(answer) turns a success
// into what the screen keeps (rows, records) on the request client's reader thread, and must convert its argument
// and nothing else; block(value) then runs here with its result:
//   Request::GetlistInfoWithCustomerID(id, categoryID, AnswerHandler(this).onSuccess(
//       &CategoryList::recordsOf, [this](QList<QJsonObject> records) { m_rows->setRecords(records); }));
class AnswerHandler {
public:
    using SuccessBlock = std::function<void(const QJsonObject& answer)>;
    using Block = std::function<void()>;
    // A refusal's answer (an empty object for an empty body), for a screen that shows the refusal its own way.
    using RefusedBlock = std::function<void(const QJsonObject& answer)>;

    explicit AnswerHandler(QObject* context);

    AnswerHandler& always(Block block);
    AnswerHandler& onSuccess(SuccessBlock block);
    template <typename Read, typename ValueBlock> AnswerHandler& onSuccess(Read read, ValueBlock block);
    AnswerHandler& onRefused(Block block);
    AnswerHandler& onRefused(RefusedBlock block);
    AnswerHandler& onFailure(Block block);
    AnswerHandler& otherwise(Block block);
    // A refusal or an empty body shows nothing.
    AnswerHandler& silentRefusal();
    // An empty body shows this text instead of an empty message.
    AnswerHandler& noAnswerText(const QString& text);
    // Takes a ticket of token now; the answer counts only while that ticket is the newest.
    AnswerHandler& latestOnly(LatestOnly& token);
    // The answer still speaks when the context has gone before it came (the customer left the form): a success
    // shows successMessage (nothing when empty), a refusal what it would have shown, both through the request
    // feedback; no hook runs then.
    AnswerHandler& speaksAfterClose(const QString& successMessage = QString());

    RequestCompletion completion() const;
    operator RequestCompletion() const { return completion(); }

private:
    // A success with what the reader made of it (empty when no reader ran).
    using ReadSuccessBlock = std::function<void(const QJsonObject& answer, std::any& read)>;

    struct Hooks {
        Block always;
        ReadSuccessBlock success;
        RequestCompletion::Reader reader;
        Block refused;
        RefusedBlock refusedAnswer;
        Block failure;
        Block otherwise;
        bool showsRefusal = true;
        std::optional<QString> noAnswerText;
        std::optional<LatestOnly::Ticket> ticket;
        // Set by speaksAfterClose.
        std::optional<QString> afterCloseSuccess;
    };
    static void handle(const Hooks& hooks, const QJsonObject* answer, std::any* read, const RequestError* error);
    static void handleAfterClose(const Hooks& hooks, const QJsonObject* answer, const RequestError* error);

    QObject* m_context;
    Hooks m_hooks;
};

template <typename Read, typename ValueBlock> AnswerHandler& AnswerHandler::onSuccess(Read read, ValueBlock block) {
    using Value = std::decay_t<std::invoke_result_t<Read&, const QJsonObject&>>;
    m_hooks.reader = [read](const QJsonObject& answer) -> std::any {
        // Only a success is shown: a refusal is not worth converting.
        if (!Answer::isSuccess(answer))
            return {};
        return std::any(std::invoke(read, answer));
    };
    m_hooks.success = [read, block](const QJsonObject& answer, std::any& value) {
        if (Value* converted = std::any_cast<Value>(&value))
            block(std::move(*converted));
        else // handed over without the reader having run
            block(std::invoke(read, answer));
    };
    return *this;
}
