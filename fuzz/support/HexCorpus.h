// The regression corpus is kept as text: each file holds the bytes of one
// input as hexadecimal pairs, any white space between them, and lines that
// begin with "#" for comments.
#pragma once
#include <string>

// False for text that is not such a file.
bool ParseHexCorpusFile(const std::string& Text, std::string& Bytes);
