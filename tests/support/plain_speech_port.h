#pragma once

#include "skin/speech_writer.h"

namespace qub::test {

// The writer's host where neither its option nor the scratch copy matters: one character a step.
class PlainSpeechPort final : public SpeechPort {
public:
    bool instant() const override { return false; }
    void delete_scratch() override {}
};

} // namespace qub::test
