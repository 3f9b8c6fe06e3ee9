// The yes/no question that answers to the window that asked.

#include "screens/AWndRest.h"

#include "engine/EngineContext.h"
#include "platform/Translate.h"

namespace pelloria {

void AWndRest::SetQuestion(AQuestionAsker* receiver, int question, std::string first,
                           std::string second) {
    receiver_ = receiver;
    question_ = question;
    first_ = std::move(first);
    second_ = std::move(second);
}

// Nothing opens without an engine context, but the question is stored either way.
void AWndRest::Ask(AQuestionAsker* receiver, int question, std::string first, std::string second) {
    SetQuestion(receiver, question, std::move(first), std::move(second));
    if (EngineContext* context = Context()) {
        Open(&context->activeWindow);
    }
}

// Without lines of its own the asker gets "START NEW" "GAME ?". Both strings are cleared once
// read, so given lines serve one opening only.
std::vector<AWndQuestion::Line> AWndRest::Lines() {
    std::vector<Line> lines;
    if (first_.empty() && second_.empty()) {
        lines = {{Tr("START NEW"), 60, 30}, {TrC("new game", "GAME ?"), 60, 100}};
    } else {
        lines = {{first_, 60, 30}, {second_, 60, 100}};
    }
    first_.clear(), second_.clear();
    return lines;
}

// Receiver and question are copied before Close, and the receiver hears the answer once the window
// is closed. The question then falls back to kNewGame.
void AWndRest::Answer(int answer) {
    AQuestionAsker* receiver = receiver_;
    const int question = question_;
    Close(answer);
    if (receiver) {
        receiver->OnAnswer(*this, question, answer);
    }
    question_ = kNewGame;
}

} // namespace pelloria
