#pragma once

// The words for what the model returns as kinds and figures: the real fall's events and ends,
// and the model's refusals. One table a kind, each text through tr().

#include "core/Errors.h"
#include "model/RealFall.h"
#include "model/Refusal.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <utility>

class ModelTexts
{
    Q_DECLARE_TR_FUNCTIONS(ModelTexts)

public:
    // The event's name in the fall window's table.
    static QString Event(FallEventKind kind);
    // One sentence on how the fall ended, without its full stop; the result gives its figures.
    static QString End(const FallResult &fall);
    static QString Refusal(const model::Refusal &refusal);
};

// A refusal of the model in words, for the error path; the refusal itself stays with it for the
// callers that show it elsewhere.
class ERefused : public EError
{
public:
    explicit ERefused(const model::Refusal &refusal)
        : EError(ModelTexts::Refusal(refusal)), refusal_(refusal)
    {
    }
    const model::Refusal &Reason() const { return refusal_; }

private:
    model::Refusal refusal_;
};

// Runs a call into the model; a refusal comes out of it in words, as ERefused.
template <class Call> decltype(auto) InWords(Call &&call)
{
    try {
        return std::forward<Call>(call)();
    } catch (const model::Refused &refused) {
        throw ERefused(refused.Reason());
    }
}
