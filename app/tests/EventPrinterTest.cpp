/*
 * Plays one short episode into a printer by hand and checks the text stream, the shot callback and
 * the state queries against the same calls.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay/EventPrinter.h"

namespace {

using Lanternfall::App::EventPrinter;
using Lanternfall::App::ShotEvent;

TEST(EventPrinterTest, OneEventPerLine) {
  std::ostringstream out;
  EventPrinter p(out);
  std::vector<ShotEvent> shots;
  p.onShotEvent = [&](ShotEvent e) { shots.push_back(e); };
  p.Title();
  p.Episode("S01E01");
  // Both "\n" and "\r\n" turn into a single space, which keeps one event to one line.
  p.Line("", "Fog.\nMore fog.\r\nStill fog.");
  p.Line("Mara", "Keeper?");
  p.Choice(0, "Alone");
  p.Choice(1, "With Tobin");
  p.Pick(1);
  p.Energy(20, 19);
  p.OutOfEnergy();
  // Repeating the call adds no second line: the expected text has OUT OF ENERGY once.
  p.OutOfEnergy();
  p.End("S01E01");
  p.Quit();
  EXPECT_EQ(out.str(),
            "TITLE\nEPISODE S01E01\nLINE : Fog. More fog. Still fog.\nLINE Mara: Keeper?\nCHOICE 0 Alone\n"
            "CHOICE 1 With Tobin\nPICK 1\nENERGY 20 -> 19\nOUT OF ENERGY\nEND S01E01\nQUIT\n");
  EXPECT_EQ(shots, (std::vector<ShotEvent>{ShotEvent::Title, ShotEvent::Line, ShotEvent::Line, ShotEvent::End}));
  EXPECT_EQ(p.endedEpisodes(), 1);
  EXPECT_TRUE(p.outOfEnergy());
  EXPECT_FALSE(p.backAtTitle()) << "the first title came before any end";
  p.Title();
  EXPECT_TRUE(p.backAtTitle());
}

}  // namespace
