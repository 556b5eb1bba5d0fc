/*
 * Parses a replay script into a ReplayScript, then runs the game's WinMain on the offscreen kit
 * with callbacks built from that script. ParseReplayScript must run first. RunReplay then turns
 * its key ranges into held keys per pass, its spawn entries into answers to the game's random
 * requests, and its dump set into PNG files, passing every trace line on to the caller.
 * ResetGameState frees the game's global lists and tiles so one process can run WinMain again.
 */
#include "replay_script.h"

#include "game.h"
#include "kit.h"
#include "offscreen.h"
#include "png_files.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>

namespace {

bool ParseNumber(const std::string& word, long long low, long long high, int* value)
{
    // Only an optional leading '-' followed by digits is accepted, so "-" and "+5" fail and "007"
    // gives 7. The 12-character cap keeps atoll from overflowing, and the bounds are inclusive.
    if (word.empty() || word.size() > 12) {
        return false;
    }
    size_t start = word[0] == '-' ? 1 : 0;
    if (start == word.size()) {
        return false;
    }
    for (size_t i = start; i < word.size(); i++) {
        if (word[i] < '0' || word[i] > '9') {
            return false;
        }
    }
    long long number = atoll(word.c_str());
    if (number < low || number > high) {
        return false;
    }
    *value = (int)number;
    return true;
}

bool ParseKey(const std::string& word, unsigned* key)
{
    // Names are case-sensitive, and an unknown name fails the whole line.
    static const std::map<std::string, unsigned> names = {
        {"shift", OFFSCREEN_SHIFT}, {"left", OFFSCREEN_LEFT}, {"right", OFFSCREEN_RIGHT},
        {"z", OFFSCREEN_Z},         {"space", OFFSCREEN_SPACE}};
    auto found = names.find(word);
    if (found == names.end()) {
        return false;
    }
    *key = found->second;
    return true;
}

// Upper bound for every frame number in a script, which keeps each one within int.
constexpr long long kLastPass = 1000000000;

// One directive; false when it is malformed.
bool ParseLine(const std::vector<std::string>& words, ReplayScript* script)
{
    const std::string& verb = words[0];
    int first = 0, second = 0;
    if (verb == "keys") {
        // The end frame's lower bound is the start frame, so "keys 5 3 z" is rejected. At least
        // one key is required, and repeated names simply OR together.
        if (words.size() < 4 || !ParseNumber(words[1], 1, kLastPass, &first) ||
            !ParseNumber(words[2], first, kLastPass, &second)) {
            return false;
        }
        unsigned keys = 0;
        for (size_t i = 3; i < words.size(); i++) {
            unsigned key = 0;
            if (!ParseKey(words[i], &key)) {
                return false;
            }
            keys |= key;
        }
        script->keys.push_back({first, second, keys});
        return true;
    }
    if (verb == "spawn") {
        // The x range 69..265 matches the random mapping in RunReplay, which offsets 0..196 by 69.
        // A second spawn on the same frame is rejected.
        if (words.size() != 3 || !ParseNumber(words[1], 1, kLastPass, &first) ||
            !ParseNumber(words[2], 69, 265, &second) || script->spawnX.count(first) != 0) {
            return false;
        }
        script->spawnX[first] = second;
        return true;
    }
    if (verb == "close") {
        // Only one close line is allowed, and 0 is a valid frame.
        if (words.size() != 2 || script->closeAfterPass != -1 ||
            !ParseNumber(words[1], 0, kLastPass, &first)) {
            return false;
        }
        script->closeAfterPass = first;
        return true;
    }
    if (verb == "nostart") {
        script->noStart = true;
        return words.size() == 1;
    }
    if (verb == "dump") {
        if (words.size() != 2 || !ParseNumber(words[1], 1, kLastPass, &first)) {
            return false;
        }
        // A repeated dump frame collapses into one set entry.
        script->dumps.insert(first);
        return true;
    }
    return false;
}

}  // namespace

bool ParseReplayScript(std::istream& in, ReplayScript* script, std::string* error)
{
    *script = ReplayScript();
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        lineNumber++;
        // Drops the carriage return of CRLF files so the last word still parses.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream split(text);
        std::vector<std::string> words;
        // A word that starts with '#' begins a comment that runs to the end
        // of the line, as in the README's examples.
        for (std::string word; split >> word && word[0] != '#';) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        if (!ParseLine(words, script)) {
            *error = "line " + std::to_string(lineNumber) + ": malformed: " + text;
            return false;
        }
    }
    // A script without a close line is rejected, because the offscreen run would have no pass at
    // which to end.
    if (script->closeAfterPass == -1) {
        *error = "the script has no close line";
        return false;
    }
    return true;
}

unsigned ReplayKeys(const ReplayScript& script, int pass)
{
    unsigned keys = 0;
    for (const ReplayScript::KeyRange& range : script.keys) {
        // Overlapping ranges OR their keys: "keys 1 10 left" and "keys 5 6 z" give left|z at pass
        // 5.
        if (pass >= range.first && pass <= range.last) {
            keys |= range.keys;
        }
    }
    return keys;
}

void ResetGameState()
{
    while (BulletListHead != NULL) {
        Bullet* next = BulletListHead->next;
        free(BulletListHead);
        BulletListHead = next;
    }
    BulletListTail = NULL;
    while (EnemyList != NULL) {
        Enemy* next = EnemyList->next;
        free(EnemyList);
        EnemyList = next;
    }
    free(EnemyTiles);
    EnemyTiles = NULL;
    free(DigitTiles);
    DigitTiles = NULL;
    BulletImage = 0;
    Score = 0;
    HighScore = 0;
    LeftGauge = 0;
    RightGauge = 0;
}

int RunWinMainOffscreen(const OffscreenScript& offscreen)
{
    UseOffscreenKit(offscreen);
    // WinMain takes a writable command-line pointer, so an empty string literal cannot be passed
    // directly.
    static char commandLine[] = "";
    int result = WinMain(nullptr, nullptr, commandLine, 10);
    UseWindowKit();
    return result;
}

int RunReplay(const ReplayScript& script, const std::string& framesDir,
              const std::function<void(const std::string&)>& line)
{
    OffscreenScript offscreen;
    offscreen.closeAfterPass = script.closeAfterPass;
    offscreen.failStartup = script.noStart;
    offscreen.keys = [&script](int pass) { return ReplayKeys(script, pass); };
    // The spawn step asks for 0..25 and, only when that is 0, for 0..196.
    int pendingSpawnPass = 0;
    offscreen.random = [&script, &pendingSpawnPass](int pass, int n) {
        auto spawn = script.spawnX.find(pass);
        if (n == 25) {
            if (spawn == script.spawnX.end()) {
                return 1;
            }
            pendingSpawnPass = pass;
            return 0;
        }
        if (n == 196 && pendingSpawnPass == pass && spawn != script.spawnX.end()) {
            pendingSpawnPass = 0;
            return spawn->second - 69;
        }
        return 0;
    };
    // The present callback is set only when both a folder and at least one dump frame are given.
    if (!framesDir.empty() && !script.dumps.empty()) {
        offscreen.present = [&script, &framesDir](int pass, const uint32_t* pixels, int width,
                                                  int height) {
            if (script.dumps.count(pass) != 0) {
                std::string path = framesDir + "/pass-" + std::to_string(pass) + ".png";
                if (!SavePng(path, width, height, pixels, false)) {
                    // The trace goes on; only the picture is lost, and the user is told.
                    fprintf(stderr, "replay: cannot write %s\n", path.c_str());
                }
            }
        };
    }
    offscreen.trace = line;
    int result = RunWinMainOffscreen(offscreen);
    // Written after WinMain returns, so it is always the last trace line.
    line("exit " + std::to_string(result));
    return result;
}
