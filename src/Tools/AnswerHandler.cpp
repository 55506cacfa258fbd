/*
 * Chained setters collect the hooks into Hooks. completion() copies them into a RequestCompletion
 * whose callback calls the static handle, so the AnswerHandler itself can be a temporary. handle
 * drops a stale ticket, runs always, then takes the failure, success or refusal branch. With
 * speaksAfterClose, a second copy holding no blocks goes to afterContextGone, and handleAfterClose
 * speaks through the installed request feedback.
 */
#include "Tools/AnswerHandler.h"

#include "Request/Answer.h"
#include "Request/RequestFeedback.h"
#include "Tools/tooles.h"

AnswerHandler::AnswerHandler(QObject* context) : m_context(context) {}

AnswerHandler& AnswerHandler::always(Block block) {
    m_hooks.always = std::move(block);
    return *this;
}

AnswerHandler& AnswerHandler::onSuccess(SuccessBlock block) {
    // The reader is cleared too, so a plain onSuccess fully replaces an earlier onSuccess(read,
    // block), and a null block leaves no success hook at all.
    m_hooks.reader = nullptr;
    m_hooks.success = nullptr;
    if (block)
        m_hooks.success = [block = std::move(block)](const QJsonObject& answer, std::any&) { block(answer); };
    return *this;
}

AnswerHandler& AnswerHandler::onRefused(Block block) {
    m_hooks.refused = std::move(block);
    return *this;
}

// Overloaded on the block's signature: this one gets the refusal's answer and is kept apart from
// the plain refused hook, so both can be set.
AnswerHandler& AnswerHandler::onRefused(RefusedBlock block) {
    m_hooks.refusedAnswer = std::move(block);
    return *this;
}

AnswerHandler& AnswerHandler::onFailure(Block block) {
    m_hooks.failure = std::move(block);
    return *this;
}

AnswerHandler& AnswerHandler::otherwise(Block block) {
    m_hooks.otherwise = std::move(block);
    return *this;
}

AnswerHandler& AnswerHandler::silentRefusal() {
    m_hooks.showsRefusal = false;
    return *this;
}

AnswerHandler& AnswerHandler::noAnswerText(const QString& text) {
    m_hooks.noAnswerText = text;
    return *this;
}

AnswerHandler& AnswerHandler::latestOnly(LatestOnly& token) {
    // The ticket is taken while building, so a later request that takes a newer ticket from the
    // same token makes this answer stale.
    m_hooks.ticket = token.take();
    return *this;
}

AnswerHandler& AnswerHandler::speaksAfterClose(const QString& successMessage) {
    m_hooks.afterCloseSuccess = successMessage;
    return *this;
}

RequestCompletion AnswerHandler::completion() const {
    // The hooks are copied by value into the callback, so later changes to this handler do not
    // reach a request already sent.
    RequestCompletion completion(m_context, m_hooks.reader,
                                 [hooks = m_hooks](const QJsonObject* answer, std::any* read,
                                                   const RequestError* error) { handle(hooks, answer, read, error); });
    if (m_hooks.afterCloseSuccess) {
        // Only what the alert needs: the hooks hold the screen.
        Hooks told;
        told.showsRefusal = m_hooks.showsRefusal;
        told.noAnswerText = m_hooks.noAnswerText;
        told.ticket = m_hooks.ticket;
        told.afterCloseSuccess = m_hooks.afterCloseSuccess;
        completion.afterContextGone([told = std::move(told)](const QJsonObject* answer, const RequestError* error) {
            handleAfterClose(told, answer, error);
        });
    }
    return completion;
}

void AnswerHandler::handleAfterClose(const Hooks& hooks, const QJsonObject* answer, const RequestError* error) {
    // A transport failure has been told by the request client already.
    if (error || (hooks.ticket && !hooks.ticket->isCurrent()))
        return;
    RequestFeedback* feedback = RequestFeedback::installed();
    if (!feedback)
        return;
    if (answer && Answer::isSuccess(*answer)) {
        // afterCloseSuccess is always set here, because completion installs this path only when it
        // is set.
        if (!hooks.afterCloseSuccess->isEmpty())
            feedback->answerAfterClose(*hooks.afterCloseSuccess);
        return;
    }
    if (hooks.showsRefusal)
        feedback->answerAfterClose(answer ? Answer::message(*answer) : hooks.noAnswerText.value_or(QString()));
}

void AnswerHandler::handle(const Hooks& hooks, const QJsonObject* answer, std::any* read, const RequestError* error) {
    // Checked before always, so a stale answer runs no hook at all.
    if (hooks.ticket && !hooks.ticket->isCurrent())
        return;
    if (hooks.always)
        hooks.always();
    if (error) {
        if (hooks.failure)
            hooks.failure();
        if (hooks.otherwise)
            hooks.otherwise();
        return;
    }
    if (answer && Answer::isSuccess(*answer)) {
        if (hooks.success) {
            // Without a read value, success gets an empty any, and the reading form of onSuccess
            // then converts on this thread.
            std::any none;
            hooks.success(*answer, read ? *read : none);
        }
        return;
    }
    // A refusal runs the alert, refused, refusedAnswer and otherwise in that order, and an empty
    // body counts as a refusal.
    if (hooks.showsRefusal)
        tooles::MsgBox(answer ? Answer::message(*answer) : hooks.noAnswerText.value_or(QString()));
    if (hooks.refused)
        hooks.refused();
    if (hooks.refusedAnswer)
        hooks.refusedAnswer(answer ? *answer : QJsonObject());
    if (hooks.otherwise)
        hooks.otherwise();
}
