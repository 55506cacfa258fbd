#include "Tools/AnswerHandler.h"

#include "Request/Answer.h"
#include "Tools/tooles.h"

AnswerHandler::AnswerHandler(QObject* context) : m_context(context) {}

AnswerHandler& AnswerHandler::always(Block block) {
    m_hooks.always = std::move(block);
    return *this;
}

AnswerHandler& AnswerHandler::onSuccess(SuccessBlock block) {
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
    m_hooks.ticket = token.take();
    return *this;
}

RequestCompletion AnswerHandler::completion() const {
    return RequestCompletion(m_context, m_hooks.reader,
                             [hooks = m_hooks](const QJsonObject* answer, std::any* read, const RequestError* error) {
                                 handle(hooks, answer, read, error);
                             });
}

void AnswerHandler::handle(const Hooks& hooks, const QJsonObject* answer, std::any* read, const RequestError* error) {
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
            std::any none;
            hooks.success(*answer, read ? *read : none);
        }
        return;
    }
    if (hooks.showsRefusal)
        tooles::MsgBox(answer ? Answer::message(*answer) : hooks.noAnswerText.value_or(QString()));
    if (hooks.refused)
        hooks.refused();
    if (hooks.refusedAnswer)
        hooks.refusedAnswer(answer ? *answer : QJsonObject());
    if (hooks.otherwise)
        hooks.otherwise();
}
