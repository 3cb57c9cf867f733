/*
 * Pins the loading queue as first in, first out, with one job for each Execute call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/LoadingHandler.h"

using Game::LoadingHandler;

TEST(LoadingHandler, ExecuteRunsTheFirstJobAndRemovesIt) {
    // The queue is static, so jobs left over from another test in the same process would otherwise
    // run first here.
    LoadingHandler::Clear();
    std::vector<int> ran;
    LoadingHandler::Add([&] { ran.push_back(1); });
    LoadingHandler::Add([&] {
        ran.push_back(2);
        LoadingHandler::Add([&] { ran.push_back(3); }); // a job may queue more
    });
    EXPECT_EQ(LoadingHandler::Count(), 2);
    LoadingHandler::Execute();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    LoadingHandler::Execute();
    LoadingHandler::Execute();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    LoadingHandler::Execute(); // empty queue: nothing happens
    EXPECT_TRUE(LoadingHandler::IsEmpty());
}
