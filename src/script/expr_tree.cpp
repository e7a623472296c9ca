// Builds the parsed form of an expression (expr_tree.h) by reading its tokens with the same grammar and the
// same cursor moves as the reader in eval.cpp, so that a tree exists only where that reader would succeed.
// Used by fast_eval.cpp the first time an expression runs.
#include "script/expr_tree.h"

#include <algorithm>

namespace lu {

namespace {

// Deeper trees are left to the token reader, so that evaluating a tree never needs a deep stack; longer
// expressions too, so that a huge one read level by level is not scanned again for a tree at every level.
constexpr int kMaxTreeHeight = 64;
constexpr int kMaxTreeParens = 64;
constexpr size_t kMaxTreeTokens = 1024;

class TreeBuilder {
 public:
  TreeBuilder(ExprTree& tree, Span text, int parenBase)
      : tree_(tree), expr_(text), pos_(text.begin), parens_(parenBase) {}

  // A whole expression as the reader's evaluate() takes it; -1 when there is no tree.
  int build(bool namesResult) {
    if (expr_.empty()) return -1;
    advance();
    const int root = level(0, namesResult);
    if (!ok_) return -1;
    advance();
    return current_ ? -1 : root;
  }

 private:
  void advance() { current_ = pos_ < expr_.end ? pos_++ : nullptr; }
  int code() const { return current_ ? static_cast<int>(current_->code) : static_cast<int>(tkEnd); }

  int add(ExprNode node) {
    if (node.height > kMaxTreeHeight) {
      ok_ = false;
      return -1;
    }
    tree_.nodes.push_back(std::move(node));
    return static_cast<int>(tree_.nodes.size()) - 1;
  }
  int heightOf(int index) const { return tree_.nodes[static_cast<size_t>(index)].height; }

  // level n -> prefix { op(level >= n) level(op)+1 }
  int level(int minLevel, bool leftmost) {
    int left = prefix(leftmost);
    while (ok_) {
      const int op = code();
      const int opLevel = binaryOperatorLevel(op);
      if (opLevel < minLevel) return left;
      advance();
      const int right = level(opLevel + 1, false);
      if (!ok_) return -1;
      ExprNode node;
      node.kind = ExprNode::Binary;
      node.op = static_cast<uint8_t>(op);
      node.left = left;
      node.right = right;
      node.height = 1 + std::max(heightOf(left), heightOf(right));
      left = add(std::move(node));
    }
    return -1;
  }

  // prefix -> [NOT | + | -] primary
  int prefix(bool leftmost) {
    const int op = code();
    if (op != tkNot && op != tkPlus && op != tkMinus) return primary(leftmost);
    advance();
    const int operand = primary(leftmost);
    if (!ok_) return -1;
    ExprNode node;
    node.kind = ExprNode::Prefix;
    node.op = static_cast<uint8_t>(op);
    node.left = operand;
    node.height = 1 + heightOf(operand);
    return add(std::move(node));
  }

  int fail() {
    ok_ = false;
    return -1;
  }

  // primary -> name [index] | constant | TRUE | FALSE | ( expression ); calls and two index lists have no
  // tree.
  int primary(bool leftmost) {
    const int c = code();
    switch (c) {
      case tkName: {
        const Token* name = current_;
        if (pos_ < expr_.end && pos_->code == tkOpenParen) return fail();
        ExprNode node;
        node.name = name;
        node.kind = ExprNode::Variable;
        if (pos_ < expr_.end && pos_->code == tkOpenBracket) {
          const int index = indexList();
          if (!ok_) return -1;
          if (pos_ < expr_.end && pos_->code == tkOpenBracket) return fail();
          node.kind = ExprNode::ArrayElement;
          node.left = index;
          node.height = 1 + heightOf(index);
        }
        const int added = add(std::move(node));
        advance();
        return added;
      }
      case tkConst: {
        const std::string& text = current_->text;
        ExprNode node;
        if (text.empty()) return fail();
        if (isQuoteChar(static_cast<unsigned char>(text[0]))) {
          // Language keys (double quotes) are looked up by the host when used, so they stay with the reader.
          if (text[0] == '"' || text.size() == 1 || !isQuoteChar(static_cast<unsigned char>(text.back())))
            return fail();
          node.constant = ScriptValue::string(text.substr(1, text.size() - 2));
        } else if (!parseNumberToken(text, node.constant)) {
          return fail();
        }
        const int added = add(std::move(node));
        advance();
        return added;
      }
      case tkTrue:
      case tkFalse: {
        ExprNode node;
        node.constant = ScriptValue::boolean(c == tkTrue);
        if (leftmost) tree_.resultName = kTokenTexts[static_cast<size_t>(c)];
        const int added = add(std::move(node));
        advance();
        return added;
      }
      case tkOpenParen: {
        if (++parens_ > kMaxTreeParens) return fail();
        tree_.parenDepth = std::max(tree_.parenDepth, parens_);
        advance();
        const int inner = level(0, leftmost);
        --parens_;
        if (!ok_ || code() != tkCloseParen) return fail();
        advance();
        return inner;
      }
      default:
        return fail();
    }
  }

  // "[" expression "]" at pos_, read as the reader's readIndex does; only one index has a tree.
  int indexList() {
    const Token* start = ++pos_;
    int depth = 1;
    while (pos_ < expr_.end) {
      if (pos_->code == tkOpenBracket) ++depth;
      if (pos_->code == tkCloseBracket && --depth == 0) break;
      ++pos_;
    }
    if (depth != 0) return fail();
    const Span inside{start, pos_};
    ++pos_;
    if (inside.empty()) return fail();
    int nested = 0;
    for (const Token* t = inside.begin; t != inside.end; ++t) {
      if (t->code == tkOpenParen || t->code == tkOpenBracket) ++nested;
      if (t->code == tkCloseParen || t->code == tkCloseBracket) --nested;
      if (t->code == tkComma && nested == 0) return fail();
    }
    // The reader counts an index one nesting level deeper, as a parenthesis.
    if (parens_ + 1 > kMaxTreeParens) return fail();
    tree_.parenDepth = std::max(tree_.parenDepth, parens_ + 1);
    TreeBuilder inner(tree_, inside, parens_ + 1);
    const int root = inner.build(false);
    if (root < 0) return fail();
    return root;
  }

  ExprTree& tree_;
  Span expr_;
  const Token* pos_;
  const Token* current_ = nullptr;
  int parens_;
  bool ok_ = true;
};

}  // namespace

std::unique_ptr<ExprTree> buildExprTree(Span text) {
  if (text.size() > kMaxTreeTokens) return nullptr;
  auto tree = std::make_unique<ExprTree>();
  TreeBuilder builder(*tree, text, 0);
  tree->root = builder.build(true);
  if (tree->root < 0) return nullptr;
  return tree;
}

std::unique_ptr<std::vector<Span>> splitStatements(Span text) {
  auto statements = std::make_unique<std::vector<Span>>();
  const Token* pos = text.begin;
  while (true) {
    // readStatement with ";" as the terminator, without raising.
    int blocks = 0, repeats = 0;
    while (pos < text.end && pos->code == tkSemicolon) ++pos;
    Span statement{pos, pos};
    while (pos < text.end) {
      const int code = pos->code;
      if (code == tkSemicolon && blocks == 0 && repeats == 0) {
        ++pos;
        break;
      }
      if (code == tkBegin || code == tkCase) ++blocks;
      if (code == tkEndKw) --blocks;
      if (code == tkRepeat) ++repeats;
      if (code == tkUntil) --repeats;
      ++pos;
      statement.end = pos;
    }
    if (blocks != 0 || repeats != 0) return nullptr;
    if (statement.empty()) break;
    statements->push_back(statement);
  }
  return statements;
}

}  // namespace lu
