// content_builder <content folder> <data folder>: builds the read-only data
// folder of the game from the content sources.
#include <exception>
#include <iostream>

#include "tools/content/ContentBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: content_builder <content folder> <data folder>\n";
    return 2;
  }
  try {
    LnF::Content::ContentBuilder::Build(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "content_builder: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
