#define GREETING 'hi'
? GREETING
