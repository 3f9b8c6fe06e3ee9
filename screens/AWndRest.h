#pragma once

#include "screens/AWndQuestion.h"

namespace pelloria {

class AWndRest;

// A window that asks AWndRest a question and takes the answer.
class AQuestionAsker {
public:
    virtual ~AQuestionAsker() = default;
    // `answer` 0 for yes, 1 for no.
    virtual void OnAnswer(AWndRest& window, int question, int answer) = 0;
};

// The yes/no question of the game screen and the player windows: "START NEW"
// "GAME ?" unless the asker gives its own two lines, which serve one asking.
class AWndRest : public AWndQuestion {
public:
    static constexpr int kNewGame = 0;
    static constexpr int kDeletePlayer = 1;
    static constexpr int kYes = 0;
    static constexpr int kNo = 1;

    using AWndQuestion::AWndQuestion;

    // Sets who asks what; Open then shows the question.
    void SetQuestion(AQuestionAsker* receiver, int question, std::string first = {},
                     std::string second = {});
    // Sets the question and opens over the active window object.
    void Ask(AQuestionAsker* receiver, int question, std::string first = {},
             std::string second = {});
    int Question() const { return question_; }

protected:
    std::vector<Line> Lines() override;
    void OnYes() override { Answer(kYes); }
    void OnNo() override { Answer(kNo); }

private:
    void Answer(int answer);

    AQuestionAsker* receiver_ = nullptr;
    int question_ = kNewGame;
    std::string first_;
    std::string second_;
};

} // namespace pelloria
