/* Recursive Fibonacci, as fib.b. */
int fib(n) int n; { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
int main() { printf("%d\n", fib(30)); return 0; }
