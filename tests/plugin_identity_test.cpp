// The entry point, the identity a host reads and the program name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor.h"
#include "test_host.h"

// The exported entry point, declared with C linkage so the test links to it by its plain name.
extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

namespace {

class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    void TearDown() override {
        // Closes the effect through the dispatcher, as a host would, so each test that created one
        // also releases it.
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        test_host::reset();
    }
    std::string text(VstInt32 opcode, VstInt32 index = 0) {
        char buffer[64];
        // Zeroed first, so the returned string ends inside the buffer even if the plug-in writes
        // nothing.
        std::memset(buffer, 0, sizeof buffer);
        effect->dispatcher(effect, opcode, index, 0, buffer, 0.0f);
        return buffer;
    }
    AEffect* effect = nullptr;
};

TEST_F(EntryPoint, HostTooOldGetsNoRecordAndNothingIsBuilt) {
    // The host reports version 0. The entry point must stop after that single query, before
    // building a plug-in or calling the host again.
    test_host::setVersionAnswer(0);
    EXPECT_EQ(VSTPluginMain(test_host::callback), nullptr);
    ASSERT_EQ(test_host::calls().size(), 1u);
    EXPECT_EQ(test_host::calls()[0].opcode, audioMasterVersion);
    EXPECT_EQ(test_host::calls()[0].effect, nullptr);
    // A null callback also yields no record.
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
}

TEST_F(EntryPoint, RecordCarriesTheIdentity) {
    effect = VSTPluginMain(test_host::callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, 1);
    // The host is told of 8 parameters, fewer than the 10 slots the parameter tests walk through,
    // so the last two are not exposed to it.
    EXPECT_EQ(effect->numParams, 8);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->flags, effFlagsHasEditor | effFlagsCanReplacing);
    EXPECT_EQ(effect->uniqueID, 0x71766C6D);
    EXPECT_EQ(effect->version, 1);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_NE(effect->processReplacing, nullptr);

    EXPECT_EQ(text(effGetEffectName), "Velosca");
    EXPECT_EQ(text(effGetProductString), "Velosca");
    EXPECT_EQ(text(effGetVendorString), "Tallow Orchard");
    EXPECT_EQ(effect->dispatcher(effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 1000);
    EXPECT_EQ(effect->dispatcher(effect, effGetVstVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ(effect->dispatcher(effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), 0);
    // effGetChunk answers 0, and so does the unknown opcode 9999 below.
    EXPECT_EQ(effect->dispatcher(effect, effGetChunk, 0, 0, nullptr, 0.0f), 0);
    // Parameter 3 reports itself as automatable.
    EXPECT_EQ(effect->dispatcher(effect, effCanBeAutomated, 3, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(effect->dispatcher(effect, 9999, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(text(effGetProgramName), "Velosca");
}

TEST_F(EntryPoint, ConstructionAsksTheHostForOneDisplayUpdateWithItsOwnRecord) {
    effect = VSTPluginMain(test_host::callback);
    ASSERT_NE(effect, nullptr);
    const auto& calls = test_host::calls();
    // Exactly two host calls are made: the version query from the entry point, then one display
    // update that carries the new record's own address.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(calls[1].opcode, audioMasterUpdateDisplay);
    EXPECT_EQ(calls[1].effect, effect);
}

TEST_F(EntryPoint, UniqueIdInMemoryRunsLeastSignificantFirst) {
    effect = VSTPluginMain(test_host::callback);
    ASSERT_NE(effect, nullptr);
    unsigned char bytes[4];
    // memcpy reads the field's bytes in memory order. The expected text holds them least
    // significant byte first, as on a little-endian host.
    std::memcpy(bytes, &effect->uniqueID, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "mlvq");
}

TEST_F(EntryPoint, TextRequestsWithoutABufferAreRefused) {
    effect = VSTPluginMain(test_host::callback);
    ASSERT_NE(effect, nullptr);
    // With a null buffer the text requests answer 0 instead of writing.
    EXPECT_EQ(effect->dispatcher(effect, effGetEffectName, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(effect->dispatcher(effect, effGetParamName, 0, 0, nullptr, 0.0f), 0);
}

struct ProgramNameCase {
    const char* name;
    // The program index asked for; only 0 exists.
    VstInt32 readIndex;
    bool answer;
    std::string expected;  // what the buffer holds afterwards
};

class ProgramName : public ::testing::TestWithParam<ProgramNameCase> {
protected:
    void SetUp() override { test_host::reset(); }
};

TEST_P(ProgramName, SetThenReadIndexed) {
    const ProgramNameCase& c = GetParam();
    VeloscaProbe plugin;
    // setProgramName takes a non-const char*, hence the cast.
    plugin.setProgramName(const_cast<char*>(c.name));
    char buffer[64];
    // Filled with '#' and terminated at 63, so a refused read leaves exactly kUntouched.
    std::memset(buffer, '#', sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    EXPECT_EQ(plugin.getProgramNameIndexed(7, c.readIndex, buffer), c.answer);
    EXPECT_EQ(std::string(buffer), c.expected);
}

const std::string kUntouched(63, '#');
const std::string k31(31, 'x');

// A 31-character name comes back whole, and a 40-character one is cut to its first 31. Indices 1
// and -1 return false and leave the buffer as it was filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramName,
    ::testing::Values(ProgramNameCase{"Hall", 0, true, "Hall"}, ProgramNameCase{"", 0, true, ""},
                      ProgramNameCase{"Hall", 1, false, kUntouched}, ProgramNameCase{"Hall", -1, false, kUntouched},
                      ProgramNameCase{"0123456789012345678901234567890", 0, true, "0123456789012345678901234567890"},
                      ProgramNameCase{"0123456789012345678901234567890123456789", 0, true,
                                      "0123456789012345678901234567890"}));

TEST(ProgramNameStorage, OverlongNameStaysInsideTheField) {
    test_host::reset();
    VeloscaProbe plugin;
    const std::string longName(200, 'n');
    plugin.setProgramName(const_cast<char*>(longName.c_str()));
    // Of the 200 characters, 31 are kept, leaving room in the field for the terminator.
    EXPECT_EQ(std::strlen(plugin.programName), 31u);
    char buffer[64];
    plugin.getProgramName(buffer);
    EXPECT_EQ(std::string(buffer), std::string(31, 'n'));
}

TEST(PluginObject, NewObjectHoldsDefaultsAndNoDelayMemory) {
    test_host::reset();
    VeloscaProbe plugin;
    // No delay memory exists until set-up: the buffer length is 0, every unit's buffer is null,
    // and the engine is not ready.
    EXPECT_EQ(plugin.bufferLength, 0);
    EXPECT_EQ(plugin.unitSampleRate, 44100.0);
    EXPECT_FALSE(plugin.engineReady);
    for (const DelayUnit& unit : plugin.units) EXPECT_EQ(unit.buffer, nullptr);
    // Defaults are compared bit for bit rather than by value, so even the sign of a zero must
    // match.
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(bitsOf(plugin.params[i]), bitsOf(kParameterDefaults[i])) << i;
    EXPECT_EQ(plugin.params[kDiffusionSeed], 0.0f);
    EXPECT_EQ(plugin.params[kNone], 0.0f);
    EXPECT_EQ(std::string(plugin.programName), "Velosca");
    ASSERT_NE(plugin.guiEditor, nullptr);
    // The editor is created together with the plug-in, and getEditor hands back that same object.
    EXPECT_EQ(plugin.getEditor(), plugin.guiEditor);
}

TEST(PluginObject, TwoObjectsKeepTheirOwnState) {
    test_host::reset();
    VeloscaProbe first;
    VeloscaProbe second;
    second.setParameter(kMix, 0.9f);
    char name[] = "Second";
    second.setProgramName(name);
    // Changing the second object must leave the first at its defaults, showing that parameters,
    // program name and editor belong to each object.
    EXPECT_EQ(first.params[kMix], kParameterDefaults[kMix]);
    EXPECT_EQ(std::string(first.programName), "Velosca");
    EXPECT_NE(first.guiEditor, second.guiEditor);
}

}  // namespace
